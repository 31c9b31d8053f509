/*
 * Renders a document into a PDF held in memory: cairo streams its output through append into a
 * local string while write draws page after page. The caller's bytes take over that string only
 * once the surface has finished without an error, so a failed call leaves them empty and gives a
 * reason.
 */
#include "document/PdfWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>

namespace rvx {
namespace {

// cairo hands over the file in pieces, in order; closure is the string whose address write
// registered with the surface.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

void drawPage(cairo_t* cr, const Page& page) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const PageLine& l : page.lines) {
        cairo_set_line_width(cr, l.width);
        cairo_move_to(cr, l.x1, l.y1);
        cairo_line_to(cr, l.x2, l.y2);
        cairo_stroke(cr);
    }
    for (const PageText& t : page.texts) {
        cairo_select_font_face(cr, kDocumentFont, CAIRO_FONT_SLANT_NORMAL,
                               t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, t.size);
        cairo_move_to(cr, t.x, t.y);
        const std::string text = printableText(t.text);
        cairo_show_text(cr, text.c_str());
    }
}

}  // namespace

bool PdfWriter::write(const Document& document, std::string& bytes, std::string& reason) {
    bytes.clear();
    std::string out;
    // Declared after out and before cr, so an early exit destroys the context, then the surface,
    // while out can still take what the surface flushes.
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_pdf_surface_create_for_stream(append, &out, document.width, document.height));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    if (!document.title.empty()) {
        const std::string title = printableText(document.title);
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    }
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "kt4820");
    for (const Page& page : document.pages) {
        drawPage(cr.get(), page);
        cairo_show_page(cr.get());
    }
    // A cairo context keeps its first error, so one check covers all the drawing above; it must
    // come before reset.
    cairo_status_t status = cairo_status(cr.get());
    cr.reset();
    // Finishing sends the rest of the PDF to out, so the surface status and the move of out have
    // to wait for it.
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        reason = std::string("the PDF could not be made: ") + cairo_status_to_string(status);
        return false;
    }
    bytes = std::move(out);
    return true;
}

}  // namespace rvx
