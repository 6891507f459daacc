// tinygltf's implementation, compiled once here (see TinyGltfConfig.h).
// <fstream> is needed by its writers even without file access.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "platform/model/TinyGltfConfig.h"
