/*
 * Reads a page's requested reveal transition from its markup and computes, for a moment of the
 * run, which pixels of the new page show. The constructor fixes what stays the same during a run:
 * the cell size, the grid and, for random effects, the order in which cells appear. After that
 * revealed() is a pure function of progress, handing the work to one helper per family of effects,
 * and covered() is its complement within the view. Helpers rely on revealed() to deal with both
 * ends of the run, so they see progress strictly between 0 and 1.
 */
#include "RevealTransition.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace host::web {

namespace {

// Upper limit on the number of slats; a short view can get fewer, see blinds().
constexpr int kBlinds = 10;
constexpr int kDissolveCell = 8;

// Groups 2, 3 and 4 of the attribute pattern hold a double-quoted, single-quoted or bare value,
// and a match fills at most one of them. An empty value such as content="" falls through to the
// null string.
QString attributeValue(const QRegularExpressionMatch& match) {
    for (int group = 2; group <= 4; ++group) {
        if (match.capturedLength(group) > 0)
            return match.captured(group);
    }
    return QString();
}

int rounded(double value) {
    return int(std::lround(value));
}

// Rounds up, so a partly filled last cell counts: 100 pixels in cells of 8 give 13. Callers then
// clip that last cell to the view.
int cellsAcross(int length, int cell) {
    return std::max(1, (length + cell - 1) / cell);
}

} // namespace

// The first Page-Enter element decides: if its content is malformed or out of range, the result is
// nothing, and later elements are not tried. For "RevealTrans(Duration=3,Transition=7)" the result
// is transition 7 over 3 seconds.
std::optional<PageEnterTransition> parsePageEnter(const QByteArray& html) {
    static const QRegularExpression metaElement(QStringLiteral("<meta\\b[^>]*>"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(
        QStringLiteral("([a-z-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Anchored at both ends, so the call must be the whole content, apart from spaces and one
    // closing semicolon.
    static const QRegularExpression revealTrans(
        QStringLiteral("^\\s*revealtrans\\s*\\(([^)]*)\\)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);

    // Latin-1 keeps every byte one character, whatever the page's encoding.
    const QString text = QString::fromLatin1(html);
    for (auto metas = metaElement.globalMatch(text); metas.hasNext();) {
        const QString element = metas.next().captured(0);
        QString httpEquiv;
        QString content;
        for (auto attributes = attribute.globalMatch(element); attributes.hasNext();) {
            const auto match = attributes.next();
            const QString name = match.captured(1).toLower();
            if (name == u"http-equiv")
                httpEquiv = attributeValue(match).trimmed();
            else if (name == u"content")
                content = attributeValue(match);
        }
        if (httpEquiv.compare(u"Page-Enter", Qt::CaseInsensitive) != 0)
            continue;
        const auto call = revealTrans.match(content);
        if (!call.hasMatch())
            return std::nullopt;
        // Parameters left out keep these values: "RevealTrans(Duration=3)" runs effect 0, BoxIn,
        // for 3 seconds. Unknown parameter names are skipped, while a known one with an unreadable
        // number rejects the whole transition.
        PageEnterTransition transition{0, 1.0};
        for (const QString& parameter : call.captured(1).split(u',')) {
            const QString name = parameter.section(u'=', 0, 0).trimmed();
            // Takes everything after the first equals sign, so "Duration=3=4" yields "3=4", which
            // fails as a number instead of passing as 3.
            const QString value = parameter.section(u'=', 1).trimmed();
            bool ok = false;
            if (name.compare(u"Duration", Qt::CaseInsensitive) == 0) {
                transition.seconds = value.toDouble(&ok);
                if (!ok)
                    return std::nullopt;
            } else if (name.compare(u"Transition", Qt::CaseInsensitive) == 0) {
                transition.transition = value.toInt(&ok);
                if (!ok)
                    return std::nullopt;
            }
        }
        // The negated comparison also turns away NaN, which a plain "<= 0" would let through. The
        // random number 23 passes here although it is no RevealEffect; it has to be resolved to a
        // real effect before a RevealTransition is built.
        if (!(transition.seconds > 0) || transition.transition < 0 ||
            transition.transition > kRandomRevealTransition)
            return std::nullopt;
        return transition;
    }
    return std::nullopt;
}

// The size is raised to at least 1 by 1, so an empty view still gives every helper a positive
// length to divide and step by.
RevealTransition::RevealTransition(RevealEffect effect, QSize size, quint32 seed)
    : effect_(effect), size_(size.expandedTo(QSize(1, 1))) {
    const int longer = std::max(size_.width(), size_.height());
    switch (effect_) {
    case RevealEffect::CheckerboardAcross:
    case RevealEffect::CheckerboardDown:
        // Squares scale with the longer side, about 16 along it, but never under 8 pixels. A view
        // of 1000 by 600 gets cells of 63, hence 16 columns and 10 rows.
        cell_ = std::max(8, (longer + 15) / 16);
        break;
    case RevealEffect::StripsLeftDown:
    case RevealEffect::StripsLeftUp:
    case RevealEffect::StripsRightDown:
    case RevealEffect::StripsRightUp:
        cell_ = std::max(8, (longer + 23) / 24);
        break;
    case RevealEffect::RandomDissolve:
        cell_ = kDissolveCell;
        break;
    default:
        // With cells of one pixel, columns_ and rows_ equal the width and height, which is what
        // lets randomCells() index rank_ directly by x or y for the random bars.
        cell_ = 1;
        break;
    }
    columns_ = cellsAcross(size_.width(), cell_);
    rows_ = cellsAcross(size_.height(), cell_);

    int cellCount = 0;
    if (effect_ == RevealEffect::RandomDissolve)
        cellCount = columns_ * rows_;
    else if (effect_ == RevealEffect::RandomBarsHorizontal)
        cellCount = rows_;
    else if (effect_ == RevealEffect::RandomBarsVertical)
        cellCount = columns_;
    // The shuffle gives order (place to cell), and rank_ is its inverse (cell to place). With
    // order 2, 0, 1 the ranks are 1, 2, 0. The inverse lets randomCells() walk the cells in screen
    // order and ask of each whether its turn has come.
    if (cellCount > 0) {
        // rank_[cell] is the place of the cell in a random order (Fisher-Yates).
        std::vector<int> order(static_cast<std::size_t>(cellCount));
        for (int i = 0; i < cellCount; ++i)
            order[std::size_t(i)] = i;
        QRandomGenerator random(seed);
        for (int i = cellCount - 1; i > 0; --i)
            std::swap(order[std::size_t(i)], order[std::size_t(random.bounded(i + 1))]);
        rank_.resize(static_cast<std::size_t>(cellCount));
        for (int place = 0; place < cellCount; ++place)
            rank_[std::size_t(order[std::size_t(place)])] = place;
    }
}

// Derived from revealed() rather than computed separately, so the two parts never overlap or leave
// a gap.
QRegion RevealTransition::covered(double progress) const {
    return QRegion(QRect(QPoint(0, 0), size_)) - revealed(progress);
}

QRegion RevealTransition::revealed(double progress) const {
    // NaN lands here too and shows nothing.
    if (!(progress > 0))
        return QRegion();
    // The end is answered exactly, so no rounding in a helper can leave a strip of the previous
    // page behind.
    if (progress >= 1)
        return QRegion(QRect(QPoint(0, 0), size_));
    switch (effect_) {
    case RevealEffect::BoxIn:
    case RevealEffect::BoxOut:
    case RevealEffect::CircleIn:
    case RevealEffect::CircleOut:
        return boxOrCircle(progress);
    case RevealEffect::WipeUp:
    case RevealEffect::WipeDown:
    case RevealEffect::WipeRight:
    case RevealEffect::WipeLeft:
    case RevealEffect::SplitVerticalIn:
    case RevealEffect::SplitVerticalOut:
    case RevealEffect::SplitHorizontalIn:
    case RevealEffect::SplitHorizontalOut:
        return wipeOrSplit(progress);
    case RevealEffect::VerticalBlinds:
    case RevealEffect::HorizontalBlinds:
        return blinds(progress);
    case RevealEffect::CheckerboardAcross:
    case RevealEffect::CheckerboardDown:
        return checkerboard(progress);
    case RevealEffect::StripsLeftDown:
    case RevealEffect::StripsLeftUp:
    case RevealEffect::StripsRightDown:
    case RevealEffect::StripsRightUp:
        return strips(progress);
    case RevealEffect::RandomDissolve:
    case RevealEffect::RandomBarsHorizontal:
    case RevealEffect::RandomBarsVertical:
        return randomCells(progress);
    }
    return QRegion();
}

QRegion RevealTransition::boxOrCircle(double progress) const {
    const int width = size_.width();
    const int height = size_.height();
    const QRegion all(0, 0, width, height);
    const bool inward = effect_ == RevealEffect::BoxIn || effect_ == RevealEffect::CircleIn;
    // Inward effects shrink the previous page towards the centre; outward
    // ones grow the new page from it.
    const double extent = inward ? 1 - progress : progress;
    QRegion shape;
    if (effect_ == RevealEffect::BoxIn || effect_ == RevealEffect::BoxOut) {
        // BoxIn on 400 by 300 at progress 0.25 has extent 0.75: a box of 300 by 225 at (50, 37)
        // still belongs to the previous page, and the frame around it is revealed.
        const int w = rounded(width * extent);
        const int h = rounded(height * extent);
        shape = QRegion((width - w) / 2, (height - h) / 2, w, h);
    } else {
        // A circle through the corners, a little larger so that its
        // polygonal edge leaves no corner pixel uncovered.
        const double reach = std::hypot(width, height) / 2 + 2;
        // On 400 by 300 the half diagonal is 250, so reach is 252 and the radius half way is 126.
        // The ellipse's rectangle may stick out of the view, hence the intersection with all.
        const int radius = rounded(reach * extent);
        shape = QRegion(width / 2 - radius, height / 2 - radius, 2 * radius, 2 * radius,
                        QRegion::Ellipse) &
                all;
    }
    return inward ? all - shape : shape;
}

QRegion RevealTransition::wipeOrSplit(double progress) const {
    const int width = size_.width();
    const int height = size_.height();
    const int across = rounded(width * progress);
    const int down = rounded(height * progress);
    // The inward splits grow from two edges at once, half the distance each. With an odd width
    // such as 101 each side has at most 50 columns before the end, and the middle one appears when
    // revealed() answers progress 1.
    const int halfAcross = rounded(width * progress / 2);
    const int halfDown = rounded(height * progress / 2);
    switch (effect_) {
    case RevealEffect::WipeUp:
        return QRegion(0, height - down, width, down);
    case RevealEffect::WipeDown:
        return QRegion(0, 0, width, down);
    case RevealEffect::WipeRight:
        return QRegion(0, 0, across, height);
    case RevealEffect::WipeLeft:
        return QRegion(width - across, 0, across, height);
    case RevealEffect::SplitVerticalIn:
        return QRegion(0, 0, halfAcross, height) +
               QRegion(width - halfAcross, 0, halfAcross, height);
    // Grows from the middle both ways, so it uses the full distance and not the half one.
    case RevealEffect::SplitVerticalOut:
        return QRegion((width - across) / 2, 0, across, height);
    case RevealEffect::SplitHorizontalIn:
        return QRegion(0, 0, width, halfDown) + QRegion(0, height - halfDown, width, halfDown);
    case RevealEffect::SplitHorizontalOut:
        return QRegion(0, (height - down) / 2, width, down);
    default:
        return QRegion();
    }
}

QRegion RevealTransition::blinds(double progress) const {
    const bool vertical = effect_ == RevealEffect::VerticalBlinds;
    const int length = vertical ? size_.width() : size_.height();
    // Rounding up keeps the band at one pixel or more, without which the loop below would not
    // advance. A length of 95 gives ten bands of 10, the last cut to 5 by the final intersection;
    // a length of 25 gives nine bands of 3.
    const int band = (length + kBlinds - 1) / kBlinds;
    const int shown = rounded(band * progress);
    QRegion region;
    for (int start = 0; start < length; start += band) {
        region += vertical ? QRegion(start, 0, shown, size_.height())
                           : QRegion(0, start, size_.width(), shown);
    }
    return region & QRegion(0, 0, size_.width(), size_.height());
}

QRegion RevealTransition::checkerboard(double progress) const {
    // Each row (column) of squares is revealed along its length, the odd
    // ones half a period later, so that half way the board is a checkerboard.
    const bool across = effect_ == RevealEffect::CheckerboardAcross;
    const int along = across ? size_.width() : size_.height();
    const int lines = across ? rows_ : columns_;
    const int period = 2 * cell_;
    const int shown = rounded(period * progress);
    QRegion region;
    for (int line = 0; line < lines; ++line) {
        const int offset = (line % 2) * cell_;
        // Starts one period before the line's offset, because a run that begins outside the view
        // can reach into it. With cells of 8 at progress 0.75, 12 pixels show per period of 16: an
        // odd line's run from -8 covers pixels 0 to 3, which would stay hidden if the loop began
        // at 8.
        for (int start = offset - period; start < along; start += period) {
            region += across ? QRegion(start, line * cell_, shown, cell_)
                             : QRegion(line * cell_, start, cell_, shown);
        }
    }
    return region & QRegion(0, 0, size_.width(), size_.height());
}

QRegion RevealTransition::strips(double progress) const {
    // Cells show along diagonals that sweep from one corner to the opposite
    // one: the first row of the starting side leads, each next row one cell behind.
    const bool fromRight =
        effect_ == RevealEffect::StripsLeftDown || effect_ == RevealEffect::StripsLeftUp;
    const bool fromBottom =
        effect_ == RevealEffect::StripsLeftUp || effect_ == RevealEffect::StripsRightUp;
    // Counts in cells. The last row trails by rows_ - 1, so the front must travel that much beyond
    // columns_ to fill it. With 24 columns and 15 rows the distance is 38; half way the front is
    // at 19, the leading row shows 19 cells and the last one 5.
    const double front = progress * (columns_ + rows_ - 1);
    QRegion region;
    for (int row = 0; row < rows_; ++row) {
        const int behind = fromBottom ? rows_ - 1 - row : row;
        // Rows the front has not reached come out at zero or below and are clamped to 0; rows it
        // has passed stay at columns_.
        const int count = std::clamp(int(std::ceil(front - behind)), 0, columns_);
        if (count == 0)
            continue;
        const int first = fromRight ? columns_ - count : 0;
        region += QRegion(first * cell_, row * cell_, count * cell_, cell_);
    }
    return region & QRegion(0, 0, size_.width(), size_.height());
}

// A cell shows once its rank is below the number due. That number never falls as progress grows,
// so a revealed cell stays revealed.
QRegion RevealTransition::randomCells(double progress) const {
    const int total = int(rank_.size());
    const int shown = rounded(total * progress);
    const int width = size_.width();
    const int height = size_.height();
    // Built as y-x banded rectangles, merged where they touch, since the
    // dissolve has thousands of cells and a union of each would be slow.
    std::vector<QRect> rects;
    // Extends the last rectangle when the new one continues it to the right in the same band. This
    // relies on callers going left to right and top to bottom. QRect's right() is the last pixel
    // inside, hence the + 1.
    auto addRun = [&rects](int x, int y, int w, int h) {
        if (!rects.empty() && rects.back().top() == y && rects.back().height() == h &&
            rects.back().right() + 1 == x)
            rects.back().setRight(x + w - 1);
        else
            rects.emplace_back(x, y, w, h);
    };
    if (effect_ == RevealEffect::RandomBarsHorizontal) {
        for (int y = 0; y < height; ++y) {
            if (rank_[std::size_t(y)] < shown) {
                // Bars span the full width, so neighbours merge downwards here instead of through
                // addRun.
                if (!rects.empty() && rects.back().bottom() + 1 == y)
                    rects.back().setBottom(y);
                else
                    rects.emplace_back(0, y, width, 1);
            }
        }
    } else if (effect_ == RevealEffect::RandomBarsVertical) {
        for (int x = 0; x < width; ++x) {
            if (rank_[std::size_t(x)] < shown)
                addRun(x, 0, 1, height);
        }
    } else {
        for (int row = 0; row < rows_; ++row) {
            const int top = row * cell_;
            // Trims the bottom row to the view, since this function does no final intersection. At
            // a height of 100 the thirteenth row starts at 96 and is 4 high. The height is the
            // same along the row, as the banded form requires.
            const int h = std::min(cell_, height - top);
            for (int column = 0; column < columns_; ++column) {
                if (rank_[std::size_t(row * columns_ + column)] < shown) {
                    const int left = column * cell_;
                    addRun(left, top, std::min(cell_, width - left), h);
                }
            }
        }
    }
    QRegion region;
    // setRects takes the list as given, without sorting or merging, so the order and merging above
    // must hold. The list is empty early in a run, while the rounded number due is still 0.
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace host::web
