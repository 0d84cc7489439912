// A post page of any theme: its pictures, its text and what it tells of its post.

#include "fuzzsupport.h"
#include "model/posttext.h"
#include "sites/lofterpostfacts.h"
#include "sites/lofterpostpage.h"
#include "sites/lofterpostpictures.h"
#include "sites/lofterposttext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = InputText(data, size);
    const QString area = ClassicContentArea(page);
    FUZZ_PROMISE(page.contains(area), area.left(300));
    InitialPostData(page);
    HoldsInitialData(page);
    LofterPostPageFacts(page);
    const QStringList pictures = LofterPostPictures(page);
    if (const std::optional<PostText> text =
            LofterPostPageText(page, int(pictures.size()), QStringLiteral("标题")))
        PlainPostText(*text);
    return 0;
}
