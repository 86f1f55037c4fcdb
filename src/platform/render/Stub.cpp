// Keeps the renderer library non-empty until the GLES renderer lands.
