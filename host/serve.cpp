// The stand-in host's file server: one request at a time, GET and HEAD only, files below the
// served folder only.
#ifdef _WIN32
// Before anything that includes windows.h, which would bring the old socket header instead.
#include <winsock2.h>
#include <ws2tcpip.h>
#endif

#include "host/serve.h"

#include <string>

#include "host/host_io.h"
#include "host/publish_page.h"

#ifdef _WIN32
// Listens on the loopback address and answers connections one after another on a single thread.
// For each one, Answer reads the request head, RelativeFile turns the target into a path below the
// folder, and the whole file is read into memory and sent with a Content-Type taken from its
// extension. Nothing is kept between requests, so a changed file shows on the next load. Socket,
// kNoSocket and CloseSocket cover the differences between Winsock and POSIX, so the code below
// them is shared.
typedef SOCKET Socket;
const Socket kNoSocket = INVALID_SOCKET;
void CloseSocket(Socket s) { closesocket(s); }
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
typedef int Socket;
const Socket kNoSocket = -1;
void CloseSocket(Socket s) { close(s); }
#endif

namespace {

// Compares the end of the path with each extension after lowering A to Z, so "a\PHOTO.JPG" gives
// image/jpeg. An extension not in the table is sent as plain bytes.
const char* ContentType(const std::string& path) {
  static const struct { const char* extension; const char* type; } kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"}, {".png", "image/png"}, {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"}, {".gif", "image/gif"}, {".webp", "image/webp"}, {".svg", "image/svg+xml"},
  };
  std::string lower = path;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const auto& t : kTypes) {
    std::string e = t.extension;
    if (lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) return t.type;
  }
  return "application/octet-stream";
}

// The value of a hex digit, or -1, by which RelativeFile tells a real escape from a stray "%".
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The request path as a path below the served folder ("a\b.png"), or false when it is not one:
// no "..", no empty or "." steps but a final "/" (which names index.html), no backslash or NUL.
bool RelativeFile(const std::string& target, std::string& relative) {
  // The query is cut off before decoding, so an escaped "%3F" stays part of the file name.
  std::string path = target.substr(0, target.find_first_of("?#"));
  if (path.empty() || path[0] != '/') return false;
  std::string decoded;
  for (size_t i = 0; i < path.size(); ++i) {
    // "%41" becomes 4 * 16 + 1 = 65, an "A"; a malformed or cut-off escape stays as it is written.
    if (path[i] == '%' && i + 2 < path.size() && HexDigit(path[i + 1]) >= 0 && HexDigit(path[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(path[i + 1]) * 16 + HexDigit(path[i + 2]));
      i += 2;
    } else {
      decoded += path[i];
    }
  }
  if (decoded.back() == '/') decoded += "index.html";
  relative.clear();
  // The steps are checked after decoding, so "%2e%2e" is refused just like "..". Starting at 1
  // skips the leading "/".
  size_t start = 1;
  while (start <= decoded.size()) {
    size_t end = decoded.find('/', start);
    if (end == std::string::npos) end = decoded.size();
    std::string step = decoded.substr(start, end - start);
    // The explicit length 3 keeps the NUL in the set, where a plain literal would end before it. A
    // colon is refused too, as Windows gives it a meaning in paths.
    if (step.empty() || step == "." || step == ".." || step.find_first_of(std::string("\\:\0", 3)) != std::string::npos) return false;
    relative += (relative.empty() ? "" : "\\") + step;
    start = end + 1;
  }
  return !relative.empty();
}

void SendAll(Socket s, const std::string& data) {
  size_t sent = 0;
  // send may take only part of the data, so the rest is offered again; on an error the reply is
  // dropped.
  while (sent < data.size()) {
    int n = send(s, data.data() + sent, static_cast<int>(data.size() - sent), 0);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void Answer(Socket client, const CString& folder) {
  // A browser opens connections ahead of need; one that sends nothing must not hold up the rest.
#ifdef _WIN32
  DWORD timeout = 2000;
#else
  timeval timeout = {2, 0};
#endif
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
  std::string request;
  char buf[4096];
  // Reads up to the blank line that ends the head, or until 65536 bytes have come.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    int n = recv(client, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
  }
  std::string line = request.substr(0, request.find("\r\n"));
  // For "GET /a HTTP/1.1", a is 3 and b is 6, so the target is the 2 characters "/a". Without a
  // second space the target runs to the end of the line.
  size_t a = line.find(' '), b = line.find(' ', a + 1);
  std::string method = line.substr(0, a);
  std::string target = a == std::string::npos ? "" : line.substr(a + 1, b - a - 1);
  auto reply = [&](const char* status, const char* type, const std::string& body, bool withBody) {
    // Content-Length gives the body's size even when withBody is false, as a HEAD reply describes
    // what GET would send.
    SendAll(client, std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + type +
                        "\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + (withBody ? body : ""));
  };
  if (method != "GET" && method != "HEAD") return reply("405 Method Not Allowed", "text/plain", "method not allowed\n", true);
  std::string relative;
  if (!RelativeFile(target, relative)) return reply("404 Not Found", "text/plain", "not found\n", true);
  CFile file;
  // The two are joined as they are, so folder must end with a separator.
  if (!file.Open(folder + StringFromUtf8(relative), CFile::modeRead | CFile::typeBinary))
    return reply("404 Not Found", "text/plain", "not found\n", true);
  std::string body(static_cast<size_t>(file.GetLength()), '\0');
  // Cut to the bytes really read, so that Content-Length matches what is sent.
  if (!body.empty()) body.resize(file.Read(&body[0], static_cast<UINT>(body.size())));
  reply("200 OK", ContentType(relative), body, method == "GET");
}

}  // namespace

void ServeFolder(const CString& folder, int port) {
#ifdef _WIN32
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) Fail("the network could not be started");
#endif
  Socket server = socket(AF_INET, SOCK_STREAM, 0);
  if (server == kNoSocket) Fail("no socket for the server");
  int yes = 1;
  setsockopt(server, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<unsigned short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(server, 16) != 0) {
    CloseSocket(server);
    Fail("port " + std::to_string(port) + " on 127.0.0.1 is not free; choose another with --port N (0: any)");
  }
  // With port 0 the system picks the port, so the bound address is read back before it is printed.
  socklen_t length = sizeof address;
  getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
  WriteOut("Serving " + DisplayPath(folder) + " at http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
           "/  (Ctrl+C stops)\n");
  for (;;) {
    Socket client = accept(server, nullptr, nullptr);
    if (client == kNoSocket) continue;
    Answer(client, folder);
    // Answer returns from several places without closing, so the socket is closed here for all of
    // them.
    CloseSocket(client);
  }
}
