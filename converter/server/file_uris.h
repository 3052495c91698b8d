// The file: URIs the protocol names documents and folders by, and the
// paths they stand for.
#ifndef MKROMCALLS_SERVER_FILE_URIS_H_
#define MKROMCALLS_SERVER_FILE_URIS_H_

#include <optional>
#include <string>
#include <string_view>

namespace mkromcalls::server {

/// The path a file: URI names, percent-decoded (file:///home/a%20b gives
/// /home/a b; on Windows file:///C:/x gives C:/x, and a host gives a UNC
/// path); nothing for another scheme, or a path that holds a NUL.
std::optional<std::string> path_of_uri(std::string_view uri);

/// The file: URI of the absolute path `path`, every byte but letters,
/// digits, - . _ ~ / and a drive's : percent-encoded; on Windows, its
/// backslashes made slashes.
std::string uri_of_path(std::string_view path);

}  // namespace mkromcalls::server

#endif  // MKROMCALLS_SERVER_FILE_URIS_H_
