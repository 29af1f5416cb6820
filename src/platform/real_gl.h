// real_gl.h - the OpenGL 3.3 core entry points the renderer uses.
//
// Core-profile functions past GL 1.1 are not guaranteed to be exported by
// libGL, so every one we call is fetched through SDL once a context exists.
// The table is a plain list of function pointers named gl*, so calling code
// reads like ordinary OpenGL.
#pragma once

// glcorearb.h declares no prototypes unless asked, so the names below are ours.
#include <GL/glcorearb.h>

// X(return type, name, parameter list)
#define REAL_GL_FUNCTIONS(X)                                                              \
    X(void, glActiveTexture, (GLenum))                                                    \
    X(void, glAttachShader, (GLuint, GLuint))                                             \
    X(void, glBindAttribLocation, (GLuint, GLuint, const GLchar*))                        \
    X(void, glBindBuffer, (GLenum, GLuint))                                               \
    X(void, glBindTexture, (GLenum, GLuint))                                              \
    X(void, glBindVertexArray, (GLuint))                                                  \
    X(void, glBlendFunc, (GLenum, GLenum))                                                \
    X(void, glBufferData, (GLenum, GLsizeiptr, const void*, GLenum))                      \
    X(void, glBufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))                 \
    X(void, glClear, (GLbitfield))                                                        \
    X(void, glClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                           \
    X(void, glCompileShader, (GLuint))                                                    \
    X(void, glCopyTexSubImage2D, (GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei,     \
                                  GLsizei))                                               \
    X(GLuint, glCreateProgram, (void))                                                    \
    X(GLuint, glCreateShader, (GLenum))                                                   \
    X(void, glDeleteBuffers, (GLsizei, const GLuint*))                                    \
    X(void, glDeleteProgram, (GLuint))                                                    \
    X(void, glDeleteShader, (GLuint))                                                     \
    X(void, glDeleteTextures, (GLsizei, const GLuint*))                                   \
    X(void, glDeleteVertexArrays, (GLsizei, const GLuint*))                               \
    X(void, glDisable, (GLenum))                                                          \
    X(void, glDrawElements, (GLenum, GLsizei, GLenum, const void*))                       \
    X(void, glEnable, (GLenum))                                                           \
    X(void, glEnableVertexAttribArray, (GLuint))                                          \
    X(void, glFinish, (void))                                                             \
    X(void, glFlush, (void))                                                              \
    X(void, glGenBuffers, (GLsizei, GLuint*))                                             \
    X(void, glGenTextures, (GLsizei, GLuint*))                                            \
    X(void, glGenVertexArrays, (GLsizei, GLuint*))                                        \
    X(GLenum, glGetError, (void))                                                         \
    X(void, glGetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                    \
    X(void, glGetProgramiv, (GLuint, GLenum, GLint*))                                     \
    X(void, glGetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                     \
    X(void, glGetShaderiv, (GLuint, GLenum, GLint*))                                      \
    X(void, glGetTexImage, (GLenum, GLint, GLenum, GLenum, void*))                        \
    X(GLint, glGetUniformLocation, (GLuint, const GLchar*))                               \
    X(void, glLinkProgram, (GLuint))                                                      \
    X(void, glPixelStorei, (GLenum, GLint))                                               \
    X(void, glReadBuffer, (GLenum))                                                       \
    X(void, glReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))        \
    X(void, glShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))        \
    X(void, glTexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, \
                           const void*))                                                  \
    X(void, glTexParameteri, (GLenum, GLenum, GLint))                                     \
    X(void, glTexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum,      \
                              GLenum, const void*))                                       \
    X(void, glUniform1i, (GLint, GLint))                                                  \
    X(void, glUniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))                     \
    X(void, glUseProgram, (GLuint))                                                       \
    X(void, glVertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei,            \
                                    const void*))                                         \
    X(void, glViewport, (GLint, GLint, GLsizei, GLsizei))

// The pointers live in a namespace so they never clash with libGL's symbols;
// renderer files say `using namespace realgl;` and call them as usual.
namespace realgl {
#define REAL_GL_DECLARE(ret, name, params) extern ret(APIENTRY* name) params;
REAL_GL_FUNCTIONS(REAL_GL_DECLARE)
#undef REAL_GL_DECLARE

// Fetches every entry point from the current context; false if one is missing.
bool LoadFunctions();
}  // namespace realgl
