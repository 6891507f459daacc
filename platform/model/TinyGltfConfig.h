// tinygltf as this project builds it: no file access and none of its own image codecs. Every
// file that includes tinygltf includes it through here, so that all see one definition.
#pragma once

#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
