// The PDF writer of documents, over cairo: one PDF page for each page of the
// document, of the document's size, the texts in its font (found by
// fontconfig) and the lines drawn in black on the white page. The only file
// that includes cairo.
#pragma once

#include "document/Document.h"

namespace rvx {

class PdfWriter : public DocumentWriter {
  public:
    bool write(const Document& document, std::string& bytes, std::string& reason) override;
};

}  // namespace rvx
