#include "net/pictureend.h"
#include "picturebytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Whole(const std::string& bytes, std::size_t pieceSize) {
    PictureEnd ending;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
        ending.feed(bytes.data() + at, qsizetype(std::min(pieceSize, bytes.size() - at)));
    return ending.whole();
}

std::string Served(fakelofter::PictureFormat format, std::uint64_t size) {
    const fakelofter::PictureBytes picture(format, size, 7);
    std::string bytes(size, '\0');
    picture.copy(0, bytes.data(), bytes.size());
    return bytes;
}

// A picture whose structure spans every size the stand-in serves ends only at its last byte,
// however its bytes arrive; any shorter copy is cut short, and trailing bytes change nothing.
TEST(PictureEnd, EndsOnlyAtTheFormatsEnd) {
    using fakelofter::PictureFormat;
    for (const PictureFormat format :
         {PictureFormat::Jpeg, PictureFormat::Png, PictureFormat::Gif, PictureFormat::Webp}) {
        for (const std::uint64_t size : {400u, 7000u, 70000u, 200000u}) {
            SCOPED_TRACE(testing::Message() << "format " << int(format) << ", size " << size);
            const std::string picture = Served(format, size);
            for (const std::size_t piece : {std::size_t(1), std::size_t(1000), picture.size()})
                EXPECT_TRUE(Whole(picture, piece));
            EXPECT_TRUE(Whole(picture + std::string(5000, '\xff'), 4096));
            for (const std::size_t cut : {std::size_t(20), picture.size() / 3, picture.size() - 1})
                EXPECT_FALSE(Whole(picture.substr(0, cut), 777)) << "cut at " << cut;
        }
    }
}

// The other structures a JPEG, a GIF or a RIFF file may take, by hand.
TEST(PictureEnd, ReadsTheStructureNotABytePattern) {
    using namespace std::string_literals;
    const std::string soi = "\xFF\xD8"s;
    // An EXIF segment holds a thumbnail with its own end-of-image marker.
    const std::string exif = "\xFF\xE1\x00\x0A"
                             "Ex\xFF\xD8\xFF\xD9\x00\x00"s;
    // Stuffed 0xFF, a restart marker and fill bytes in the scan's data.
    const std::string scan = "\xFF\xDA\x00\x02"
                             "ab\xFF\x00"
                             "c\xFF\xD3"
                             "d\xFF\xFF"s;
    const std::string eoi = "\xFF\xD9"s;
    const std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00"s +
                            "\x21\xFE\x02\x3B\x3B\x00"s + // a comment holding ";;"
                            "\x2C\0\0\0\0\1\0\1\0\0\x02\x01\x3B\x00\x3B"s;
    const std::string riff = "RIFF\x08\0\0\0WEBPabcd"s;
    const struct {
        const char* name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"jpeg", soi + exif + scan + eoi, true},
        {"jpeg cut after the thumbnail's end", soi + exif.substr(0, 8), false},
        {"jpeg cut before its end", soi + exif + scan, false},
        {"jpeg cut after a 0xFF", soi + exif + scan.substr(0, 9), false},
        {"gif", gif, true},
        {"gif cut after a ';' in its comment", gif.substr(0, 17), false},
        {"gif cut before its trailer", gif.substr(0, gif.size() - 1), false},
        {"riff", riff, true},
        {"riff with trailing bytes", riff + "xyz", true},
        {"riff cut short", riff.substr(0, 15), false},
        {"a video",
         "\0\0\0\x18"
         "ftypmp42"s,
         true},
        {"no format", "just some bytes", true},
        {"shorter than any signature", "\xFF", true},
        {"a jpeg structure it cannot follow", soi + "\xFF\xE0\x00\x01"s, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Whole(c.bytes, 1), c.whole) << c.name;
        EXPECT_EQ(Whole(c.bytes, c.bytes.size()), c.whole) << c.name;
    }
}

} // namespace
