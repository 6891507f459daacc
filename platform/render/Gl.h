// The OpenGL 4.5 core functions the renderer uses, loaded through EGL once a context is
// current. Call them as gl.Clear(...); each name is the GL name without its "gl".
#pragma once

#include <GL/glcorearb.h>

namespace Tamsel::Render {

// The single list behind both the members of GlFunctions and the loop-free body of Load. X
// receives the GL name without its prefix and the same name in capitals: the first makes the
// member and the string passed to EGL, the second makes the pointer type. So X(Clear, CLEAR)
// yields a PFNGLCLEARPROC called Clear, loaded from "glClear". To use another GL function, add one
// line here, with a trailing backslash on every line but the last. The two spellings must belong
// to the same function, or the pointer is called through the wrong signature.
#define TAMSEL_GL_FUNCTIONS(X)                                        \
    X(ActiveTexture, ACTIVETEXTURE)                                   \
    X(AttachShader, ATTACHSHADER)                                     \
    X(BindBuffer, BINDBUFFER)                                         \
    X(BindBufferBase, BINDBUFFERBASE)                                 \
    X(BindFramebuffer, BINDFRAMEBUFFER)                               \
    X(BindRenderbuffer, BINDRENDERBUFFER)                             \
    X(BindTexture, BINDTEXTURE)                                       \
    X(BindVertexArray, BINDVERTEXARRAY)                               \
    X(BlendFunc, BLENDFUNC)                                           \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                               \
    X(BufferData, BUFFERDATA)                                         \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                 \
    X(Clear, CLEAR)                                                   \
    X(ClearColor, CLEARCOLOR)                                         \
    X(ClearDepth, CLEARDEPTH)                                         \
    X(CompileShader, COMPILESHADER)                                   \
    X(CreateProgram, CREATEPROGRAM)                                   \
    X(CreateShader, CREATESHADER)                                     \
    X(CullFace, CULLFACE)                                             \
    X(DeleteBuffers, DELETEBUFFERS)                                   \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                         \
    X(DeleteProgram, DELETEPROGRAM)                                   \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)                       \
    X(DeleteShader, DELETESHADER)                                     \
    X(DeleteTextures, DELETETEXTURES)                                 \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)                         \
    X(DepthFunc, DEPTHFUNC)                                           \
    X(DepthMask, DEPTHMASK)                                           \
    X(Disable, DISABLE)                                               \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY)             \
    X(DrawElements, DRAWELEMENTS)                                     \
    X(Enable, ENABLE)                                                 \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)               \
    X(Finish, FINISH)                                                 \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)               \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)                     \
    X(FrontFace, FRONTFACE)                                           \
    X(GenBuffers, GENBUFFERS)                                         \
    X(GenFramebuffers, GENFRAMEBUFFERS)                               \
    X(GenRenderbuffers, GENRENDERBUFFERS)                             \
    X(GenTextures, GENTEXTURES)                                       \
    X(GenVertexArrays, GENVERTEXARRAYS)                               \
    X(GenerateMipmap, GENERATEMIPMAP)                                 \
    X(GetActiveUniform, GETACTIVEUNIFORM)                             \
    X(GetError, GETERROR)                                             \
    X(GetIntegerv, GETINTEGERV)                                       \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                           \
    X(GetProgramiv, GETPROGRAMIV)                                     \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                             \
    X(GetShaderiv, GETSHADERIV)                                       \
    X(GetString, GETSTRING)                                           \
    X(GetUniformLocation, GETUNIFORMLOCATION)                         \
    X(LinkProgram, LINKPROGRAM)                                       \
    X(PixelStorei, PIXELSTOREI)                                       \
    X(ReadPixels, READPIXELS)                                         \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE)                       \
    X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE) \
    X(ShaderSource, SHADERSOURCE)                                     \
    X(TexImage2D, TEXIMAGE2D)                                         \
    X(TexParameteri, TEXPARAMETERI)                                   \
    X(Uniform1f, UNIFORM1F)                                           \
    X(Uniform1i, UNIFORM1I)                                           \
    X(Uniform4fv, UNIFORM4FV)                                         \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                             \
    X(UseProgram, USEPROGRAM)                                         \
    X(VertexAttrib4f, VERTEXATTRIB4F)                                 \
    X(VertexAttribIPointer, VERTEXATTRIBIPOINTER)                     \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                       \
    X(Viewport, VIEWPORT)

// One pointer per function in the list, null until Load has filled it, so a call made before a
// successful Load goes through a null pointer. Load works in list order and gives up at the first
// name it cannot get: after a failed first attempt the members before that name are set, and that
// one and the rest are null. A partly filled table is therefore possible, and the result of Load
// has to be checked before drawing.
struct GlFunctions {
#define TAMSEL_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
    // The macro is needed for this one expansion and is undefined right after it, so it does not
    // leak into the files that include this header.
    TAMSEL_GL_FUNCTIONS(TAMSEL_GL_MEMBER)
#undef TAMSEL_GL_MEMBER
    // Loads every function through the context current on this thread; the name of the
    // first one missing on failure.
    bool Load(const char*& missing);
};

// The one table shared by all files that include this header; its definition is in Gl.cpp. It is
// an object and not a namespace, which is why calls read gl.Clear(...). Its pointers are null from
// program start, and one successful Load serves every user of the table.
extern GlFunctions gl;

}  // namespace Tamsel::Render
