/* FreeType's options for the browser build: its own (generated) options, less the features
 * that the game's fonts never reach. They have no hinting bytecode (FreeType auto-hints such
 * fonts in any case), no variations, no embedded bitmaps, no colour layers and no SVG glyphs,
 * and are opened from memory, never as Mac resource forks. */

#ifndef HT_FTOPTION_H_
#define HT_FTOPTION_H_

#include <freetype/config/ftoption.h>

#undef TT_CONFIG_OPTION_BYTECODE_INTERPRETER
#undef TT_USE_BYTECODE_INTERPRETER
#undef TT_CONFIG_OPTION_SUBPIXEL_HINTING
#undef TT_SUPPORT_SUBPIXEL_HINTING_INFINALITY
#undef TT_SUPPORT_SUBPIXEL_HINTING_MINIMAL
#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT
#undef TT_CONFIG_OPTION_EMBEDDED_BITMAPS
#undef TT_CONFIG_OPTION_COLOR_LAYERS
#undef TT_SUPPORT_COLRV1
#undef TT_CONFIG_OPTION_BDF
#undef FT_CONFIG_OPTION_SVG
#undef FT_CONFIG_OPTION_MAC_FONTS
#undef FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK

#endif /* HT_FTOPTION_H_ */
