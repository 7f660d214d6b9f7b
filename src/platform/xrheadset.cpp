/*
 * Opens the OpenXR runtime and looks for a head-mounted display, giving back an object or a reason
 * for the log. Open works in steps: create the instance, ask it for a headset system, then read
 * the two names. The instance lives in Handles from the start, so an early return destroys it
 * without further code.
 */
#include "platform/xrheadset.h"

#include <openxr/openxr.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace caldrix::platform {

namespace {

// The loader's way of saying that no runtime is installed or active.
bool MeansNoRuntime(XrResult result) {
  return result == XR_ERROR_RUNTIME_UNAVAILABLE || result == XR_ERROR_RUNTIME_FAILURE ||
         result == XR_ERROR_INSTANCE_LOST;
}

std::string ResultText(XrInstance instance, XrResult result) {
  char text[XR_MAX_RESULT_STRING_SIZE] = {};
  // Turning a code into text needs a live instance, so a failed creation is reported by its
  // number.
  if (instance == XR_NULL_HANDLE || XR_FAILED(xrResultToString(instance, result, text)))
    return "OpenXR error " + std::to_string(static_cast<int>(result));
  return text;
}

}  // namespace

struct XrHeadset::Handles {
  XrInstance instance = XR_NULL_HANDLE;
  XrSystemId system = XR_NULL_SYSTEM_ID;
  // Only the instance is destroyed; the system id is a plain value that belongs to it.
  ~Handles() {
    if (instance != XR_NULL_HANDLE) xrDestroyInstance(instance);
  }
};

// Defined here because deleting handles_ needs the complete Handles type, which the header only
// declares.
XrHeadset::~XrHeadset() = default;

std::unique_ptr<XrHeadset> XrHeadset::Open(const std::string& applicationName, std::string* why) {
  auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return std::unique_ptr<XrHeadset>();
  };
  XrInstanceCreateInfo create{};
  create.type = XR_TYPE_INSTANCE_CREATE_INFO;
  // One byte stays free for the terminator, which the zeroed struct already holds: a name of 200
  // bytes is cut to 127.
  const size_t length =
      std::min(applicationName.size(), static_cast<size_t>(XR_MAX_APPLICATION_NAME_SIZE - 1));
  std::memcpy(create.applicationInfo.applicationName, applicationName.data(), length);
  std::memcpy(create.applicationInfo.engineName, applicationName.data(), length);
  create.applicationInfo.apiVersion = XR_MAKE_VERSION(1, 0, 0);
  const char* extensions[] = {"XR_KHR_opengl_enable"};
  create.enabledExtensionCount = 1;
  create.enabledExtensionNames = extensions;
  auto handles = std::make_unique<Handles>();
  const XrResult created = xrCreateInstance(&create, &handles->instance);
  if (MeansNoRuntime(created)) return fail("no OpenXR runtime");
  if (XR_FAILED(created)) return fail(ResultText(XR_NULL_HANDLE, created));
  XrSystemGetInfo system{};
  system.type = XR_TYPE_SYSTEM_GET_INFO;
  system.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
  const XrResult found = xrGetSystem(handles->instance, &system, &handles->system);
  // Tested before the general failure, which would otherwise hide this ordinary case behind an
  // error text.
  if (found == XR_ERROR_FORM_FACTOR_UNAVAILABLE || found == XR_ERROR_FORM_FACTOR_UNSUPPORTED)
    return fail("no headset");
  if (XR_FAILED(found)) return fail(ResultText(handles->instance, found));
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<XrHeadset> headset(new XrHeadset());
  XrInstanceProperties instance{};
  instance.type = XR_TYPE_INSTANCE_PROPERTIES;
  // The names are only informative: a failed query leaves its name empty and the headset still
  // opens.
  if (XR_SUCCEEDED(xrGetInstanceProperties(handles->instance, &instance)))
    headset->runtimeName_ = instance.runtimeName;
  XrSystemProperties properties{};
  properties.type = XR_TYPE_SYSTEM_PROPERTIES;
  if (XR_SUCCEEDED(xrGetSystemProperties(handles->instance, handles->system, &properties)))
    headset->systemName_ = properties.systemName;
  headset->handles_ = std::move(handles);
  return headset;
}

}  // namespace caldrix::platform
