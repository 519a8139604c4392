/*
 * Tests BodyDecoder, which turns an HTTP body fed piece by piece into plain bytes, and CodingOf,
 * which picks the body's coding from a header value. Pack builds gzip or zlib input with zlib's
 * deflate. FeedAll hands that input to Feed in fixed-size pieces and stops at the first result
 * that is not kOk. The tests check that every piece size gives the same output, that a cut stream,
 * garbage and trailing bytes are caught, and that the output limit stops an unpack that grows too
 * large.
 */
#include "update/body_decoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace update {
namespace {

// `text` packed as a gzip stream (window bits 31) or a zlib one (15).
std::string Pack(const std::string& text, int window_bits) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst case for the whole input, plus slack, so one deflate call with
  // Z_FINISH writes the full stream; total_out then trims the buffer to the bytes actually
  // written.
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Feeds `body` in pieces of `step` bytes.
FeedResult FeedAll(BodyDecoder& decoder, const std::string& body, std::size_t step, std::string& out,
                   std::size_t limit = static_cast<std::size_t>(-1)) {
  for (std::size_t start = 0; start < body.size(); start += step) {
    // substr clamps the last piece: a 5000-byte body in steps of 2047 is fed as 2047, 2047 and 906
    // bytes. The default limit, the largest size_t, means no limit in practice.
    const FeedResult result = decoder.Feed(std::string_view(body).substr(start, step), out, limit);
    if (result != FeedResult::kOk) return result;
  }
  return FeedResult::kOk;
}

TEST(CodingOfTest, Cases) {
  // An empty value counts as identity, names match regardless of case, and an unrecognised coding
  // such as "br" is kUnknown rather than passed through.
  EXPECT_EQ(CodingOf(""), BodyCoding::kIdentity);
  EXPECT_EQ(CodingOf("identity"), BodyCoding::kIdentity);
  EXPECT_EQ(CodingOf("GZIP"), BodyCoding::kCompressed);
  EXPECT_EQ(CodingOf("x-gzip"), BodyCoding::kCompressed);
  EXPECT_EQ(CodingOf("deflate"), BodyCoding::kCompressed);
  EXPECT_EQ(CodingOf("br"), BodyCoding::kUnknown);
}

TEST(BodyDecoderTest, UnpacksGzipAndZlibInAnyPieces) {
  std::string text;
  // Because 7 and 256 share no factor, each 256-byte run holds every byte value, NUL included.
  for (int n = 0; n < 4000; ++n) text += static_cast<char>(n * 7 % 256);
  for (const int bits : {31, 15}) {
    // The step sizes cover feeding byte by byte, a mid-size piece and the whole body in one call.
    for (const std::size_t step : {std::size_t{1}, std::size_t{2047}, std::size_t{1} << 20}) {
      BodyDecoder decoder(BodyCoding::kCompressed);
      std::string out;
      EXPECT_EQ(FeedAll(decoder, Pack(text, bits), step, out), FeedResult::kOk);
      EXPECT_TRUE(out == text);
      EXPECT_TRUE(decoder.Finished());
    }
  }
}

TEST(BodyDecoderTest, ACutOrBrokenStreamIsNoBody) {
  const std::string packed = Pack(std::string(5000, 'a') + "end", 31);
  {
    BodyDecoder decoder(BodyCoding::kCompressed);
    std::string out;
    // Losing the last 4 bytes is no error in any single Feed; only Finished reveals the cut, so
    // callers must check it.
    EXPECT_EQ(FeedAll(decoder, packed.substr(0, packed.size() - 4), 100, out), FeedResult::kOk);
    EXPECT_FALSE(decoder.Finished());
  }
  {
    BodyDecoder decoder(BodyCoding::kCompressed);
    std::string out;
    EXPECT_EQ(FeedAll(decoder, "not compressed at all", 100, out), FeedResult::kBroken);
  }
  {
    BodyDecoder decoder(BodyCoding::kCompressed);
    std::string out;
    // With a step of 100000 the whole input goes in one call, so the bytes after the stream's end
    // arrive together with that end and still give kBroken.
    EXPECT_EQ(FeedAll(decoder, packed + "trailing", 100000, out), FeedResult::kBroken);
  }
}

TEST(BodyDecoderTest, ASmallBodyThatUnpacksHugeIsRefusedAtTheLimit) {
  BodyDecoder decoder(BodyCoding::kCompressed);
  std::string out;
  // 10 MiB of one byte packs very small; the decoder stops at the 64 KiB limit instead of
  // unpacking it all.
  EXPECT_EQ(FeedAll(decoder, Pack(std::string(10 << 20, 'x'), 31), 2047, out, 64 * 1024), FeedResult::kTooLarge);
  EXPECT_LE(out.size(), 64u * 1024u);

  BodyDecoder plain(BodyCoding::kIdentity);
  std::string text;
  EXPECT_EQ(plain.Feed("abc", text, 3), FeedResult::kOk);
  // The limit counts total output across calls: "abc" fills 3 exactly, and one more byte is
  // refused, yet an identity body still reports Finished.
  EXPECT_EQ(plain.Feed("d", text, 3), FeedResult::kTooLarge);
  EXPECT_TRUE(plain.Finished());
}

}  // namespace
}  // namespace update
