/*
 * Serves one canned HTTPS reply per connection on a loopback port, one connection at a time. The
 * constructor makes a key and a certificate signed with it, keeps the certificate as PEM text,
 * opens the listening socket and starts a thread. On that thread Serve accepts a connection, reads
 * the request head, stores it under the mutex for LastRequest, waits out the delay and writes the
 * reply. The destructor sets the flag that Serve's loops test and joins the thread before it
 * closes the socket and frees the TLS objects, because the thread uses both.
 */
#include "platform/testing/httpsstub.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace caldrix::platform::testkit {

struct HttpsStub::Tls {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  SSL_CTX* context = nullptr;
  ~Tls() {
    SSL_CTX_free(context);
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
};

namespace {

// The certificate is passed as both issuer and subject because it signs itself. A value that
// OpenSSL cannot parse leaves the certificate without that extension.
void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return;
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

}  // namespace

HttpsStub::HttpsStub(std::string reply, int delayMs)
    : tls_(new Tls), reply_(std::move(reply)), delayMs_(delayMs) {
  tls_->key = EVP_EC_gen("P-256");
  tls_->certificate = X509_new();
  X509* cert = tls_->certificate;
  // The field counts from zero: 2 means X.509 version 3, the first version with extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, tls_->key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
  AddExtension(cert, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  // The signature covers the names, dates, key and extensions, so whatever changes them has to
  // come before it.
  X509_sign(cert, tls_->key, EVP_sha256());
  BIO* pem = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(pem, cert);
  char* data = nullptr;
  const long length = BIO_get_mem_data(pem, &data);
  // `data` points into the BIO's own memory, so the text is copied before the BIO is freed.
  certificatePem_.assign(data, static_cast<size_t>(length));
  BIO_free(pem);
  tls_->context = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(tls_->context, cert);
  SSL_CTX_use_PrivateKey(tls_->context, tls_->key);

  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname reads back which one it was.
  address.sin_port = 0;
  // On failure port_ stays 0, so url() is empty and no thread is started.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 4) != 0)
    return;
  socklen_t size = sizeof(address);
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

HttpsStub::~HttpsStub() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
  delete tls_;
}

std::string HttpsStub::url() const {
  return port_ ? "https://127.0.0.1:" + std::to_string(port_) : std::string();
}

std::string HttpsStub::LastRequest() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastRequest_;
}

std::string HttpsStub::Reply(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

void HttpsStub::Serve() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 50 ms limit makes the loop look at stop_ again even when no client comes.
    if (poll(&waiting, 1, 50) != 1) continue;
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    SSL* ssl = SSL_new(tls_->context);
    SSL_set_fd(ssl, connection);
    if (SSL_accept(ssl) == 1) {
      std::string request;
      char buffer[4096];
      // The blank line may arrive split between two reads, so the whole text so far is searched.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = SSL_read(ssl, buffer, sizeof(buffer));
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // If the client stopped before the blank line, find gives npos and all that came is kept.
        lastRequest_ = request.substr(0, request.find("\r\n\r\n"));
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs_);
      // Short sleeps keep a long delay from holding up the destructor's join.
      while (!stop_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      size_t sent = 0;
      while (!stop_ && sent < reply_.size()) {
        const int n = SSL_write(ssl, reply_.data() + sent, static_cast<int>(reply_.size() - sent));
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    close(connection);
  }
}

}  // namespace caldrix::platform::testkit
