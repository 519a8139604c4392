// Unpacking a body that the server sent compressed (Content-Encoding gzip or deflate),
// chunk by chunk as it arrives, so that a page or an installer from a server that always
// compresses is read as it is meant. The bytes on the wire stay what Content-Length counts.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace update {

enum class BodyCoding { kIdentity, kCompressed, kUnknown };
enum class FeedResult { kOk, kBroken, kTooLarge };

// What a Content-Encoding value asks for: none (or "identity"), gzip or deflate (x-gzip
// too), or something this program cannot unpack.
BodyCoding CodingOf(std::string_view content_encoding);

class BodyDecoder {
 public:
  explicit BodyDecoder(BodyCoding coding);
  ~BodyDecoder();
  BodyDecoder(const BodyDecoder&) = delete;
  BodyDecoder& operator=(const BodyDecoder&) = delete;

  // Appends what `chunk` unpacks to to `out`. kBroken for a broken stream and for bytes
  // after its end; kTooLarge when `out` would grow past `limit` bytes (a small body that
  // unpacks to a huge one is refused, not held).
  FeedResult Feed(std::string_view chunk, std::string& out, std::size_t limit);
  // The compressed stream came to its proper end (always true when nothing is packed):
  // a body cut short is not.
  bool Finished() const;

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
};

}  // namespace update
