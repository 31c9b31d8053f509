// A document to print or to keep as a file: pages of one size in points
// (1/72 inch), and on each the texts and lines that stand there, placed by
// whoever lays the document out. Every text is in one fixed-pitch font, so
// a layout knows its width without asking the font (monospaceWidth).
//
// Drawing a document is a DocumentWriter's job (PdfWriter.h: a PDF file
// through cairo); a layout makes a Document and hands it over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rvx {

// A text whose baseline starts at (x, y), y counted down from the top of
// the page; size is the font size in points.
struct PageText {
    double x = 0, y = 0;
    double size = 10;
    bool bold = false;
    std::string text;  // UTF-8, one line
};

struct PageLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0.5;
};

struct Page {
    std::vector<PageText> texts;
    std::vector<PageLine> lines;
};

struct Document {
    double width = 0, height = 0;  // every page's size
    std::string title;             // the file's title (its metadata)
    std::vector<Page> pages;
};

// The font every text of a document is set in: DejaVu Sans Mono (Debian's
// fonts-dejavu-core), normal and bold, whose characters all advance by the
// same width: kMonospaceAdvance of the font size.
inline constexpr const char* kDocumentFont = "DejaVu Sans Mono";
inline constexpr double kMonospaceAdvance = 1233.0 / 2048.0;

// The number of characters of a UTF-8 text (its code points).
std::size_t characterCount(std::string_view utf8);

// The width of a text at size points in the document's font.
double monospaceWidth(std::string_view utf8, double size);

// A text fit to print: each byte that is not part of well-formed UTF-8
// becomes "?", each control character (line ends, tabs) a blank.
std::string printableText(std::string_view text);

// The text cut to at most `characters` characters, its end then replaced by
// "..." (a text that fits stays as it is).
std::string fitText(std::string_view utf8, std::size_t characters);

class DocumentWriter {
  public:
    virtual ~DocumentWriter() = default;
    // The document in the writer's format into bytes; false with the reason
    // in words.
    virtual bool write(const Document& document, std::string& bytes, std::string& reason) = 0;
};

}  // namespace rvx
