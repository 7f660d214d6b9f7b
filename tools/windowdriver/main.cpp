// windowdriver: what a user does with the program's windows, for scripts on an X server
// without a window manager (xvfb-run).
//
//   windowdriver wait <title prefix> <seconds>   prints the id of the first viewable top-level
//                                                window whose title starts with the prefix,
//                                                once one exists; exit 1 on timeout
//   windowdriver close <id>                      asks the window to close, as its close box
//                                                does (WM_DELETE_WINDOW)
//   windowdriver close-others <id> <title>       the same for every other viewable top-level
//                                                window of exactly that title (message
//                                                boxes); prints how many
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Owns the connection for the whole run. xcb_connect returns an object even when it fails, so ok()
// must be checked before root() and the destructor disconnects either way. Pass it by reference,
// since a copy would disconnect the same pointer twice.
struct Connection {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ~Connection() { xcb_disconnect(c); }
  bool ok() const { return !xcb_connection_has_error(c); }
  xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }
};

// The 0 means the server creates the atom if nobody has interned the name yet, so XCB_ATOM_NONE
// comes back only when the request itself fails.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr), &free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::string Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
      xcb_get_property_reply(
          c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr),
      &free);
  if (!reply) return {};
  const char* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
  // The value has no terminating null, so the string is built from the reply's byte length. An
  // unset property has length 0 and gives an empty string.
  return std::string(value, static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

struct TopLevel {
  xcb_window_t id;
  std::string title;
};

// The viewable children of the root window.
std::vector<TopLevel> TopLevels(Connection& x) {
  std::vector<TopLevel> result;
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
      xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.root()), nullptr), &free);
  if (!tree) return result;
  const xcb_atom_t netName = Atom(x.c, "_NET_WM_NAME");
  xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
        xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, children[i]), nullptr),
        &free);
    // A window can vanish between the tree query and this request; it then has no reply and is
    // skipped.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    std::string title = Property(x.c, children[i], netName);
    // Windows that set no _NET_WM_NAME are matched by the older WM_NAME.
    if (title.empty()) title = Property(x.c, children[i], XCB_ATOM_WM_NAME);
    result.push_back({children[i], title});
  }
  return result;
}

// True means the request was written to the server, not that the window has closed; its program
// decides that.
bool SendClose(Connection& x, xcb_window_t window) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom(x.c, "WM_PROTOCOLS");
  event.data.data32[0] = Atom(x.c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask the server delivers the event to the client that created the window.
  xcb_send_event(x.c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  return xcb_flush(x.c) > 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: windowdriver wait <title prefix> <seconds>\n"
               "       windowdriver close <id>\n"
               "       windowdriver close-others <id> <title>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The shortest valid command, close with an id, gives argc 3.
  if (argc < 3) return Usage();
  Connection x;
  if (!x.ok()) {
    std::fprintf(stderr, "windowdriver: no X display\n");
    return 1;
  }
  const std::string command = argv[1];
  if (command == "wait" && argc == 4) {
    const std::string prefix = argv[2];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    // The deadline is tested only between scans, and a timeout of 0 returns 1 without scanning.
    while (std::chrono::steady_clock::now() < end) {
      for (const TopLevel& window : TopLevels(x)) {
        // A title shorter than the prefix does not match: "Ca" against "Cal" compares unequal. An
        // empty prefix matches the first viewable window.
        if (window.title.compare(0, prefix.size(), prefix) == 0) {
          std::printf("0x%x\n", window.id);
          return 0;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 1;
  }
  if (command == "close" && argc == 3) {
    // Base 0 accepts the hexadecimal form that wait prints as well as decimal: 0x1a and 26 name
    // the same window.
    return SendClose(x, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0))) ? 0 : 1;
  }
  if (command == "close-others" && argc == 4) {
    const auto main = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
    const std::string title = argv[3];
    int closed = 0;
    for (const TopLevel& window : TopLevels(x)) {
      if (window.id == main || window.title != title) continue;
      if (SendClose(x, window.id)) ++closed;
    }
    // Counts the requests sent; finding no such window prints 0 and still succeeds.
    std::printf("%d\n", closed);
    return 0;
  }
  // Reached by an unknown command or a wrong argument count.
  return Usage();
}
