// The app's packaged resources: files shipped inside the app, there before anything is
// downloaded, loaded by a path without extension relative to the resources folder and read
// at once (no catalog, no frames).
//
//   LoadTemplate("CommonLoading/Window_CommonAlert")  reads  <folder>/CommonLoading/Window_CommonAlert.template
//   LoadText("BaseLangConfigs/BaseLang_CN")           reads  <folder>/BaseLangConfigs/BaseLang_CN.txt
//                                                     (else .json, else .bytes)
//
// A path must stay inside the folder: absolute paths and ".." parts find nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/catalog/ObjectTemplate.h"

namespace Tamsel::Resources {

// Where the packaged resources lie; the host app sets it (default "PackagedResources").
const std::string& Folder();
void SetFolder(std::string folder);

// The object template at the path, or none (when there is no such file; a file that is not
// a valid template also writes a console error saying why).
std::shared_ptr<const Catalog::ObjectTemplate> LoadTemplate(const std::string& path);

// The bytes of the text file at the path, or none.
std::optional<std::string> LoadText(const std::string& path);

}  // namespace Tamsel::Resources
