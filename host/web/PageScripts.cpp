/*
 * Builds the JavaScript that is put into pages and reads back one of the lines it prints. The
 * scripts are raw string literals holding placeholder words, which are swapped for quoted markers
 * and numbers before the text is returned. A script answers through console.log, with a marker
 * from the header at the start of the line and any data after it. paintReportScript and
 * parsePaintReport are two ends of one format (token, rectangle, state word, colour, parted by
 * spaces), so a change to one needs the same change in the other.
 */
#include "PageScripts.h"

#include <algorithm>

namespace host::web {

// Works by putting accessors on the prototypes, so elements made later have them too. A pixel
// property that the engine already defines is left alone. With top at "12.6px", pixelTop reads 13;
// with "auto", parseFloat gives NaN and it reads 0. The scroll accessors go on HTMLBodyElement,
// where they hide those inherited from Element, and a body that is not document.body reads 0 and
// ignores writes.
QString compatibilityScript() {
    QString script = QStringLiteral(R"js(
(function () {
  'use strict';
  // element.style.pixelTop and its kin: the length in whole pixels.
  function definePixelProperty(name, property) {
    if (Object.getOwnPropertyDescriptor(CSSStyleDeclaration.prototype, name))
      return;
    Object.defineProperty(CSSStyleDeclaration.prototype, name, {
      configurable: true,
      get: function () {
        var value = parseFloat(this[property]);
        return isNaN(value) ? 0 : Math.round(value);
      },
      set: function (value) {
        this[property] = Math.round(Number(value) || 0) + 'px';
      }
    });
  }
  definePixelProperty('pixelTop', 'top');
  definePixelProperty('pixelLeft', 'left');
  definePixelProperty('pixelWidth', 'width');
  definePixelProperty('pixelHeight', 'height');

  // The body's scroll position is the page's, as it is in quirks mode, also
  // for a page that declares a standards mode.
  function defineBodyScroll(name, vertical) {
    Object.defineProperty(HTMLBodyElement.prototype, name, {
      configurable: true,
      get: function () {
        if (this !== document.body)
          return 0;
        return Math.round(vertical ? window.pageYOffset : window.pageXOffset);
      },
      set: function (value) {
        if (this !== document.body)
          return;
        if (vertical)
          window.scrollTo(window.pageXOffset, Number(value) || 0);
        else
          window.scrollTo(Number(value) || 0, window.pageYOffset);
      }
    });
  }
  defineBodyScroll('scrollTop', true);
  defineBodyScroll('scrollLeft', false);

  // The engine's own window.print() holds the page until its print preview
  // ends, and so would the view's printing of it: the view prints instead.
  window.print = function () {
    console.log(PRINT);
  };
})();
)js");
    // The replacement is case-sensitive and hits each occurrence, so the capitalised word must not
    // turn up elsewhere in the script; window.print is untouched. The marker lands inside single
    // quotes and so must hold no apostrophe, backslash or line break.
    script.replace(QStringLiteral("PRINT"), u'\'' + QString::fromUtf16(kPrintReport) + u'\'');
    return script;
}

// The style sheet is set up inside a try, so an engine that refuses it still gets the sound and
// link handling. Sounds are looked up once, at DOMContentLoaded; a loop of "0" or "abc" counts as
// 1. The click listener sits on the document, after the handlers of the elements below it, and
// leaves alone a click they have cancelled. closest() finds the link when the click lands on, say,
// a picture inside it, and preventDefault() keeps the engine from running the href itself.
QString pageSupportScript() {
    QString script = QStringLiteral(R"js(
(function () {
  'use strict';
  // <body scroll="no">: the body's overflow reaches the viewport.
  try {
    var sheet = new CSSStyleSheet();
    sheet.replaceSync('body[scroll="no" i] { overflow: hidden; }');
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
  } catch (error) {
  }

  // <bgsound src="..." loop="n">: played at once, loop -1 or "infinite" for
  // ever, otherwise n times (once when not given).
  function playBackgroundSounds() {
    var sounds = document.getElementsByTagName('bgsound');
    for (var i = 0; i < sounds.length; ++i) {
      var element = sounds[i];
      var source = element.getAttribute('src');
      if (!source)
        continue;
      var loop = (element.getAttribute('loop') || '1').trim().toLowerCase();
      var times = (loop === 'infinite' || loop === '-1') ? -1 : parseInt(loop, 10);
      if (times !== -1 && (isNaN(times) || times < 1))
        times = 1;
      var audio = document.createElement('audio');
      audio.autoplay = true;
      if (times === -1) {
        audio.loop = true;
      } else {
        var left = times;
        audio.addEventListener('ended', function () {
          left -= 1;
          if (left > 0) {
            this.currentTime = 0;
            this.play();
          }
        });
      }
      audio.src = source;
      element.parentNode.insertBefore(audio, element.nextSibling);
    }
  }
  document.addEventListener('DOMContentLoaded', playBackgroundSounds);

  // A followed "javascript:" link is reported with its href; the view
  // decides and runs it, as it does for every other navigation.
  document.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0)
      return;
    var target = event.target;
    if (!target || !target.closest)
      return;
    var link = target.closest('a[href], area[href]');
    if (!link)
      return;
    var href = link.getAttribute('href').trim();
    if (!/^javascript:/i.test(href))
      return;
    event.preventDefault();
    console.log(REPORT + href);
  });
})();
)js");
    // The marker ends in a space and the script appends the trimmed href straight to it.
    script.replace(QStringLiteral("REPORT"),
                   u'\'' + QString::fromUtf16(kJavaScriptLinkReport) + u'\'');
    return script;
}

// With frames at 2, the first callback asks for another frame and the second one measures.
// Pictures compete by the area left after clipping to the window: one 200 wide starting at -50
// counts as 150. The list of paint entries stays on window, so a later run in the same page reuses
// it and its observer. For the colour, ancestors are climbed past a fully transparent "rgba(0, 0,
// 0, 0)" to the first that paints something.
QString paintReportScript(int token, int frames) {
    // A frame the engine reports may still lack a large picture, which is
    // decoded apart from the page, or show only the part of it that the file
    // had brought when it was first drawn. The largest picture in sight, what
    // the engine has said of it and the colour it lies on go with the
    // report. The engine's word is its largest-contentful-paint entry: it
    // comes once a frame holding the loaded picture has been presented, and
    // leaves out an element covering the whole view (as it would a
    // background), one no larger than an element it reported before, and
    // what a hidden page paints. Asking each picture to decode() would
    // decode it whole, at its own size, where drawing decodes it at the size
    // it is drawn.
    QString script = QStringLiteral(R"js(
(function () {
  var told = window.orvaneLargestPaints;
  if (!told && window.PerformanceObserver &&
      (PerformanceObserver.supportedEntryTypes || []).indexOf('largest-contentful-paint') >= 0) {
    told = window.orvaneLargestPaints = [];
    new PerformanceObserver(function (list) {
      Array.prototype.push.apply(told, list.getEntries());
    }).observe({type: 'largest-contentful-paint', buffered: true});
  }
  function shown(found) {
    if (!told || document.visibilityState === 'hidden')
      return 'untold';
    if (told.some(function (entry) { return entry.element === found.image; }))
      return 'shown';
    var view = window.visualViewport || {width: innerWidth, height: innerHeight};
    if (found.box[2] >= view.width && found.box[3] >= view.height)
      return 'untold';
    var size = Math.min(found.box[2] * found.box[3],
                        found.image.naturalWidth * found.image.naturalHeight);
    var last = told[told.length - 1];
    return last && last.size >= size ? 'untold' : 'awaited';
  }
  (function wait(frames) {
    requestAnimationFrame(function () {
      if (frames > 1)
        return wait(frames - 1);
      var found = null, foundArea = 0;
      for (var i = 0; i < document.images.length; ++i) {
        var image = document.images[i];
        if (!image.complete || !image.naturalWidth)
          continue;
        var box = image.getBoundingClientRect();
        var left = Math.max(box.left, 0), top = Math.max(box.top, 0);
        var width = Math.min(box.right, window.innerWidth) - left;
        var height = Math.min(box.bottom, window.innerHeight) - top;
        if (width > 0 && height > 0 && width * height > foundArea) {
          foundArea = width * height;
          found = {image: image, box: [left, top, width, height]};
        }
      }
      var text = REPORT;
      if (found) {
        text += ' ' + found.box.map(Math.round).join(',') + ' ' + shown(found);
        for (var e = found.image.parentElement; e; e = e.parentElement) {
          var colour = getComputedStyle(e).backgroundColor.match(/[0-9.]+/g);
          if (colour && (colour.length < 4 || Number(colour[3]) > 0)) {
            text += ' ' + colour.slice(0, 3).join(',');
            break;
          }
        }
      }
      console.log(text);
    });
  })(FRAMES);
})();
)js");
    // The token goes inside the quotes, right after the marker's closing space: token 7 gives
    // '[orvane:painted] 7'.
    script.replace(QStringLiteral("REPORT"),
                   u'\'' + QString::fromUtf16(kPaintedReport) + QString::number(token) + u'\'');
    // Zero or a negative count becomes 1, as the measuring needs at least one frame callback. The
    // lower-case parameter of the same name is not matched.
    script.replace(QStringLiteral("FRAMES"), QString::number(std::max(frames, 1)));
    return script;
}

// Takes the line without its marker. "7 10,20,300,200 shown 255,255,255" gives token 7, a 300 by
// 200 rectangle at (10, 20), Shown and white; "7" alone leaves the other fields at their defaults.
PaintReport parsePaintReport(QStringView text) {
    PaintReport report;
    const QList<QStringView> words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return report;
    report.token = words[0].toInt();
    // Parts that are not numbers become 0 and empty ones are kept, so the size of the list tells
    // what kind of word it was. Colour parts may carry fractions, hence the rounding.
    const auto numbers = [](QStringView word) {
        QList<int> values;
        for (QStringView part : word.split(u','))
            values << qRound(part.toDouble());
        return values;
    };
    if (words.size() > 1) {
        const QList<int> box = numbers(words[1]);
        // Any other count leaves the rectangle empty, which PageStack takes as no picture in
        // sight.
        if (box.size() == 4)
            report.picture = QRect(box[0], box[1], box[2], box[3]);
    }
    // From here words are told apart by their form, not their place, so a missing colour shifts
    // nothing. "untold" matches no branch, its list having one value, and the default Untold
    // stands.
    for (qsizetype i = 2; i < words.size(); ++i) {
        if (words[i] == u"shown") {
            report.shown = PictureShown::Shown;
        } else if (words[i] == u"awaited") {
            report.shown = PictureShown::Awaited;
        } else if (const QList<int> colour = numbers(words[i]); colour.size() == 3) {
            // Without this word the colour stays invalid, and PageStack falls back on its own
            // background colour, or on white.
            report.behind = QColor(colour[0], colour[1], colour[2]);
        }
    }
    return report;
}

} // namespace host::web
