#ifndef TEXTBREAKS_H
#define TEXTBREAKS_H

#include <QChar>

// The line breaks of the texts: a line feed in a plain text, which the comparison turns into a
// line separator inside its tokens and back.
namespace TextBreaks {
constexpr QChar LineFeed(u'\n');
constexpr QChar LineSeparator(QChar::LineSeparator);
} // namespace TextBreaks

#endif // TEXTBREAKS_H
