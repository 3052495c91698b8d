/*
 * Converts file: URIs to paths and back. path_of_uri checks the scheme, splits host from path,
 * cuts off any query or fragment, and only then percent-decodes, so an encoded # or ? stays part
 * of the name. uri_of_path encodes whatever path_of_uri would read as syntax, % included, so that
 * a path survives the round trip.
 */
#include "server/file_uris.h"

namespace mkromcalls::server {

namespace {

constexpr std::string_view kScheme = "file://";

int hex_value(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

bool is_letter(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool stands_as_it_is(char byte) {
  return is_letter(byte) || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

}  // namespace

std::optional<std::string> path_of_uri(std::string_view uri) {
  if (uri.size() < kScheme.size()) return std::nullopt;
  for (std::size_t at = 0; at < kScheme.size(); ++at) {
    const char byte = uri[at];
    const char lower =
        byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
    if (lower != kScheme[at]) return std::nullopt;
  }
  uri.remove_prefix(kScheme.size());
  // What stands before the path is a host: none, or localhost, is this
  // machine.
  const std::size_t slash = uri.find('/');
  std::string_view host = uri.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : uri.substr(slash);
  const std::size_t query = rest.find_first_of("?#");
  rest = rest.substr(0, query);
  std::string path;
  if (!host.empty() && host != "localhost") {
#ifdef _WIN32
    path = "//";
    path += host;
#else
    return std::nullopt;
#endif
  }
  for (std::size_t at = 0; at < rest.size(); ++at) {
    char byte = rest[at];
    // A % without two hex digits after it is kept as it stands: in /50% the % is the last byte.
    // %C3 gives 12 * 16 + 3 = 195, one byte of a UTF-8 sequence.
    if (byte == '%' && at + 2 < rest.size() && hex_value(rest[at + 1]) >= 0 &&
        hex_value(rest[at + 2]) >= 0) {
      byte = static_cast<char>(hex_value(rest[at + 1]) * 16 +
                               hex_value(rest[at + 2]));
      at += 2;
    }
    // Checked after decoding, so that %00 is refused as well as a raw NUL.
    if (byte == '\0') return std::nullopt;
    path += byte;
  }
#ifdef _WIN32
  // /C:/x is the drive's path C:/x.
  if (path.size() >= 3 && path[0] == '/' && is_letter(path[1]) &&
      path[2] == ':') {
    path.erase(0, 1);
  }
#endif
  if (path.empty()) path.push_back('/');
  return path;
}

std::string uri_of_path(std::string_view path) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string uri(kScheme);
  std::string slashed(path);
#ifdef _WIN32
  for (char& byte : slashed) {
    if (byte == '\\') byte = '/';
  }
  // The drive is written before the loop below, which would turn its colon into %3A.
  if (slashed.size() >= 2 && is_letter(slashed[0]) && slashed[1] == ':') {
    uri += '/';
    uri += slashed[0];
    uri += ':';
    slashed.erase(0, 2);
  }
#endif
  for (const char byte : slashed) {
    if (stands_as_it_is(byte)) {
      uri += byte;
    } else {
      // char may be signed: a byte such as 0xC3 would be negative and index outside kDigits. '#'
      // is 0x23 and gives %23.
      const auto value = static_cast<unsigned char>(byte);
      uri += '%';
      uri += kDigits[value >> 4];
      uri += kDigits[value & 15];
    }
  }
  return uri;
}

}  // namespace mkromcalls::server
