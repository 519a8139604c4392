/*
 * Decodes an HTTP body according to its Content-Encoding. Identity bodies are appended as they
 * arrive, compressed ones are inflated chunk by chunk with zlib, and both stop at a size limit.
 * CodingOf picks the kind, and a BodyDecoder made for it takes each received chunk through Feed.
 * Finished tells whether a compressed stream has reached its end.
 */
#include "update/body_decoder.h"

#include <zlib.h>

namespace update {

namespace {

// Drops spaces and tabs and lowercases ASCII letters, so " GZip " matches "gzip".
std::string Lower(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return out;
}

}  // namespace

BodyCoding CodingOf(std::string_view content_encoding) {
  const std::string coding = Lower(content_encoding);
  if (coding.empty() || coding == "identity") return BodyCoding::kIdentity;
  if (coding == "gzip" || coding == "x-gzip" || coding == "deflate") return BodyCoding::kCompressed;
  return BodyCoding::kUnknown;
}

struct BodyDecoder::Stream {
  z_stream z{};
  bool ended = false;
  ~Stream() { inflateEnd(&z); }
};

BodyDecoder::BodyDecoder(BodyCoding coding) {
  if (coding != BodyCoding::kCompressed) return;
  stream_ = std::make_unique<Stream>();
  // 15 + 32: a gzip or a zlib header, found out from the stream itself.
  if (inflateInit2(&stream_->z, 15 + 32) != Z_OK) stream_->ended = true;
}

BodyDecoder::~BodyDecoder() = default;

FeedResult BodyDecoder::Feed(std::string_view chunk, std::string& out, std::size_t limit) {
  if (!stream_) {
    // The limit counts output bytes: with limit 10, 6 bytes held and a 5-byte chunk, the result is
    // kTooLarge and nothing is appended.
    if (out.size() + chunk.size() > limit) return FeedResult::kTooLarge;
    out.append(chunk);
    return FeedResult::kOk;
  }
  if (chunk.empty()) return FeedResult::kOk;
  if (stream_->ended) return FeedResult::kBroken;  // bytes after the end, or a stream that never began
  z_stream& z = stream_->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
  z.avail_in = static_cast<uInt>(chunk.size());
  char buffer[16384];
  // Loops while input remains or the last pass filled the buffer, because a full buffer can mean
  // more output is waiting.
  while (z.avail_in > 0 || z.avail_out == 0) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    const int status = inflate(&z, Z_NO_FLUSH);
    const std::size_t made = sizeof buffer - z.avail_out;
    if (out.size() + made > limit) return FeedResult::kTooLarge;
    out.append(buffer, made);
    if (status == Z_STREAM_END) {
      stream_->ended = true;
      return z.avail_in == 0 ? FeedResult::kOk : FeedResult::kBroken;
    }
    if (status != Z_OK && status != Z_BUF_ERROR) return FeedResult::kBroken;
    // Z_BUF_ERROR with no input left means the chunk is used up, and decoding waits for the next
    // one.
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  return FeedResult::kOk;
}

// An identity body counts as finished at every point.
bool BodyDecoder::Finished() const { return !stream_ || stream_->ended; }

}  // namespace update
