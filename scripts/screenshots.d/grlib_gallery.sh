# The foundation gallery: every widget of the foundation library with sample content.
run_tour grlib_gallery
