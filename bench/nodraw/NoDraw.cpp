// The GL calls that make the driver rasterise, as no-ops: this executable's own definitions win over
// libGLESv2's, so the renderer's CPU work stays and the driver's pixel work goes.
#include <GLES3/gl3.h>

extern "C" {
GL_APICALL void GL_APIENTRY glDrawArrays(GLenum, GLint, GLsizei) {}
GL_APICALL void GL_APIENTRY glDrawElements(GLenum, GLsizei, GLenum, const void*) {}
GL_APICALL void GL_APIENTRY glDrawElementsInstanced(GLenum, GLsizei, GLenum, const void*, GLsizei) {}
GL_APICALL void GL_APIENTRY glClear(GLbitfield) {}
GL_APICALL void GL_APIENTRY glBlitFramebuffer(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint,
                                              GLbitfield, GLenum) {}
}
