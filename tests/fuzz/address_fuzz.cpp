// Addresses pasted from anywhere, and picture addresses as sources give them.

#include "fuzzsupport.h"
#include "net/urlparse.h"
#include "sites/lofteraddress.h"
#include "sites/pictureaddress.h"
#include "sites/siterecognition.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString address = InputText(data, size);

    // No blank or control character goes out: the host may keep bytes beyond ASCII (a name
    // libcurl looks up by its punycode), the rest is percent-encoded.
    const QByteArray parsed = ParseUrl(address);
    FUZZ_PROMISE(std::ranges::all_of(parsed, [](char c) { return uchar(c) > ' ' && c != 0x7f; }),
                 QString::fromUtf8(parsed));

    const LofterAddress read = ReadLofterAddress(address);
    if (read.kind == LofterAddress::Tag) {
        static const QStringList orders = {"new", "date", "week", "month", "total"};
        FUZZ_PROMISE(orders.contains(read.order), read.order);
    }
    IsServicePermalink(read.permalink);
    BlogAddressNamed(QStringLiteral("name"), address);

    const SiteGuess guess = RecognizeSite(address, 0);
    FUZZ_PROMISE(guess.siteIndex >= -1 && guess.siteIndex < SiteNames().size(), address);
    const QString schemed = WithWebScheme(address);
    FUZZ_PROMISE(WithWebScheme(schemed) == schemed, address);

    for (const bool original : {false, true}) {
        const QString normal = NormalPictureAddress(address, original);
        FUZZ_PROMISE(NormalPictureAddress(normal, original) == normal, address);
    }
    return 0;
}
