#include "settings/downlimits.h"

#include <utility>

namespace {

// A count or time out of its limits tells nothing of what was meant: the first-run value
// replaces it rather than the nearest limit.
QStringList ApplyLimits(ST_DOWNPARAM& down) {
    QStringList changes;
    if (down.threadCount < THREADS_MIN || down.threadCount > THREADS_MAX) {
        changes << QStringLiteral("线程数 %1 → %2（应为 %3~%4）")
                       .arg(down.threadCount)
                       .arg(THREADS_DEFAULT)
                       .arg(THREADS_MIN)
                       .arg(THREADS_MAX);
        down.threadCount = THREADS_DEFAULT;
    }
    if (down.timeoutSec < TIMEOUT_MIN_SEC || down.timeoutSec > TIMEOUT_MAX_SEC) {
        changes << QStringLiteral("超时 %1 秒 → %2 秒（应为 %3~%4 秒）")
                       .arg(down.timeoutSec)
                       .arg(TIMEOUT_DEFAULT_SEC)
                       .arg(TIMEOUT_MIN_SEC)
                       .arg(TIMEOUT_MAX_SEC);
        down.timeoutSec = TIMEOUT_DEFAULT_SEC;
    }
    // The dialog takes the two sizes in either order, and a minimum above the maximum is most
    // likely the two typed into each other's boxes: swapping them keeps both bounds the user
    // gave, where dropping one would change which pictures are kept.
    if (down.maxSizeK != 0 && down.minSizeK > down.maxSizeK) {
        changes << QStringLiteral("图片最小值 %1K 大于最大值 %2K，两者已互换")
                       .arg(down.minSizeK)
                       .arg(down.maxSizeK);
        std::swap(down.minSizeK, down.maxSizeK);
    }
    return changes;
}

} // namespace

QStringList ApplyDownLimits(ST_SOFTDATA& data) {
    QStringList lofterChanges;
    for (int site = 0; site < SITE_COUNT; ++site) {
        const QStringList changes = ApplyLimits(data.downParams[site]);
        if (site == SITE_LOFTER)
            lofterChanges = changes;
    }
    return lofterChanges;
}
