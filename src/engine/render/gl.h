#pragma once

// The renderer is written against OpenGL ES 3.0. Through Mesa's dispatch library the same entry
// points also drive a desktop GL 3.3 core context, which is the fallback where ES is missing.
#include <GLES3/gl3.h>
