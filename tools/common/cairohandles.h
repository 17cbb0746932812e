#ifndef CAIROHANDLES_H
#define CAIROHANDLES_H

#include <cairo.h>

#include <memory>

// Owners of cairo's reference-counted C objects: each releases its reference
// when it goes, so that no early return leaks a surface, a context, a
// pattern or font options.
namespace Tool::Cairo {

struct SurfaceRelease
{
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease
{
    void operator()(cairo_t *context) const { cairo_destroy(context); }
};
struct PatternRelease
{
    void operator()(cairo_pattern_t *pattern) const { cairo_pattern_destroy(pattern); }
};
struct FontOptionsRelease
{
    void operator()(cairo_font_options_t *options) const { cairo_font_options_destroy(options); }
};

using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternRelease>;
using FontOptions = std::unique_ptr<cairo_font_options_t, FontOptionsRelease>;

} // namespace Tool::Cairo

#endif // CAIROHANDLES_H
