/* The FreeType modules the browser build registers: the game ships only unhinted TrueType
 * (glyf) fonts, drawn anti-aliased and hinted by the auto-hinter. Every other driver and
 * renderer stays out of the page. */

FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
