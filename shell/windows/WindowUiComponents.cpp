/*
 * Turns a JSON side file into components on a template instance in two passes. The first pass
 * walks the whole file, finds each node and reads each component's fields into a scratch object,
 * collecting steps as it goes. Only if that succeeds does the second pass switch the instance off
 * and carry out the steps. Both passes use the same ReadInto overloads, so they accept the same
 * fields. The first error stops the work and is passed up as text.
 */
#include "shell/windows/WindowUiComponents.h"

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace Tamsel {
namespace {

using nlohmann::json;

// Reads the fields of one component, each at most once, and refuses the ones it did not read.
class FieldReader {
public:
    // Keeps references to the fields and the error text, so both must outlive the reader.
    FieldReader(const json& fields, std::string where, std::string& error)
        : fields_(fields), where_(std::move(where)), error_(error) {}

    bool Vec2(const char* name, glm::vec2& out) {
        const json* value = Take(name);
        // Null means either an absent field or an earlier failure; ok_ tells them apart. An absent
        // field succeeds and leaves `out` at its present value.
        if (!value) return ok_;
        if (!value->is_array() || value->size() != 2 || !Finite((*value)[0]) || !Finite((*value)[1])) {
            return Fail(name, "is not two numbers");
        }
        out = {(*value)[0].get<float>(), (*value)[1].get<float>()};
        return true;
    }
    bool Number(const char* name, float& out) {
        const json* value = Take(name);
        if (!value) return ok_;
        if (!Finite(*value)) return Fail(name, "is not a number");
        out = value->get<float>();
        return true;
    }
    bool Flag(const char* name, bool& out) {
        const json* value = Take(name);
        if (!value) return ok_;
        if (!value->is_boolean()) return Fail(name, "is not a flag");
        out = value->get<bool>();
        return true;
    }
    bool Text(const char* name, std::string& out) {
        const json* value = Take(name);
        if (!value) return ok_;
        if (!value->is_string()) return Fail(name, "is not a text");
        out = value->get<std::string>();
        return true;
    }
    bool Align(const char* name, UI::TextAlign& out) {
        std::string word;
        if (!Text(name, word)) return false;
        // Text also succeeds for an absent field and leaves the word empty; without this check the
        // empty word would be refused as an unknown alignment.
        if (!fields_.contains(name)) return true;
        static const std::map<std::string, UI::TextAlign> kAligns = {
            {"Left", UI::TextAlign::Left}, {"Center", UI::TextAlign::Center}, {"Right", UI::TextAlign::Right}};
        auto it = kAligns.find(word);
        if (it == kAligns.end()) return Fail(name, "is not Left, Center or Right");
        out = it->second;
        return true;
    }
    // Every field was read.
    bool Done() {
        if (!ok_) return false;
        // Catches misspelt names: "fontsize" was never asked for, so it is refused instead of
        // being silently ignored.
        for (const auto& [name, value] : fields_.items()) {
            if (!read_.count(name)) return Fail(name.c_str(), "is not a field of this component");
        }
        return true;
    }

private:
    static bool Finite(const json& value) { return value.is_number() && std::isfinite(value.get<double>()); }
    const json* Take(const char* name) {
        // After a failure nothing more is looked up, so the first error message is not
        // overwritten.
        if (!ok_) return nullptr;
        // Recorded even when the field is absent; Done compares only the names that are present.
        read_.insert(name);
        auto it = fields_.find(name);
        return it == fields_.end() ? nullptr : &*it;
    }
    bool Fail(const char* name, const char* what) {
        error_ = where_ + ": field " + name + " " + what;
        ok_ = false;
        return false;
    }

    const json& fields_;
    std::string where_;
    std::string& error_;
    std::set<std::string> read_;
    bool ok_ = true;
};

// Done must come last in each ReadInto, after all the reads, or it would refuse valid fields. A
// field newly allowed in the side file needs a read here.
bool ReadInto(FieldReader& r, UI::UIRect& c) {
    return r.Vec2("anchor", c.anchor) && r.Vec2("pivot", c.pivot) && r.Vec2("anchoredPosition", c.anchoredPosition) &&
           r.Vec2("size", c.size) && r.Done();
}
bool ReadInto(FieldReader& r, UI::Image& c) { return r.Flag("catchesPointer", c.catchesPointer) && r.Done(); }
bool ReadInto(FieldReader& r, UI::Text& c) {
    return r.Text("text", c.text) && r.Number("fontSize", c.fontSize) && r.Align("alignment", c.alignment) &&
           r.Flag("richText", c.richText) && r.Flag("wordWrap", c.wordWrap) &&
           r.Flag("catchesPointer", c.catchesPointer) && r.Done();
}
bool ReadInto(FieldReader& r, UI::Button& c) { return r.Flag("interactable", c.interactable) && r.Done(); }
bool ReadInto(FieldReader& r, UI::Slider& c) {
    // Starts from the component's own value, so a file without "value" keeps it.
    float value = c.value();
    if (!(r.Number("minimum", c.minimum) && r.Number("maximum", c.maximum) && r.Number("value", value) &&
          r.Flag("integersOnly", c.integersOnly) && r.Flag("interactable", c.interactable) && r.Done())) {
        return false;
    }
    // Set after the reads, when the range and the integer flag from the file are already in place.
    c.SetValueQuietly(value);
    return true;
}

// The two operations for one component type; `add` reports no errors, so its fields must have
// passed `check` first.
struct ComponentKind {
    // Reads the fields into a detached scratch component: whether they are good.
    std::function<bool(const json& fields, const std::string& where, std::string& error)> check;
    std::function<void(Engine::GameObject& object, const json& fields)> add;
};

template <class T>
ComponentKind KindOf() {
    return {[](const json& fields, const std::string& where, std::string& error) {
                T scratch;  // plain data until it is attached: nothing runs
                FieldReader reader(fields, where, error);
                return ReadInto(reader, scratch);
            },
            [](Engine::GameObject& object, const json& fields) {
                auto component = object.AddComponent<T>();
                std::string ignored;
                FieldReader reader(fields, "", ignored);
                // The result is not needed: Plan has already passed the same fields through
                // `check`.
                ReadInto(reader, *component);
            }};
}

const std::map<std::string, ComponentKind>& Kinds() {
    // Built once and kept until the program ends, so the pointers to its entries held in the steps
    // stay valid.
    static const std::map<std::string, ComponentKind> kinds = {{"UIRect", KindOf<UI::UIRect>()},
                                                               {"Image", KindOf<UI::Image>()},
                                                               {"Text", KindOf<UI::Text>()},
                                                               {"Button", KindOf<UI::Button>()},
                                                               {"Slider", KindOf<UI::Slider>()}};
    return kinds;
}

struct Step {
    std::shared_ptr<Engine::GameObject> node;
    const ComponentKind* kind;
    json fields;
};

// Changes nothing on the instance. On failure the steps may be partly filled, and the caller must
// not carry them out.
bool Plan(Engine::GameObject& instance, const json& root, std::vector<Step>& steps, std::string& error) {
    if (!root.is_object()) {
        error = "the side file is not a JSON object of node paths";
        return false;
    }
    for (const auto& [path, list] : root.items()) {
        // The empty path takes shared ownership of the instance itself, so the instance must
        // already be held by a shared_ptr.
        auto node = path.empty() ? instance.shared_from_this() : instance.transform().Find(path);
        if (!node) {
            error = "node " + path + " is not in the template";
            return false;
        }
        if (!list.is_array()) {
            error = "node " + path + ": components are not a list";
            return false;
        }
        for (const auto& item : list) {
            const std::string where = "node " + path;
            if (!item.is_object() || !item.contains("type") || !item["type"].is_string()) {
                error = where + ": a component has no type";
                return false;
            }
            const std::string type = item["type"].get<std::string>();
            auto kind = Kinds().find(type);
            if (kind == Kinds().end()) {
                error = where + ": unknown component type " + type;
                return false;
            }
            // A component without "fields" gets an empty object and so keeps its defaults.
            const json fields = item.value("fields", json::object());
            if (!fields.is_object()) {
                error = where + " " + type + ": fields are not an object";
                return false;
            }
            // The error then reads, for example, "node Root/Title Text: field fontSize is not a
            // number".
            if (!kind->second.check(fields, where + " " + type, error)) return false;
            steps.push_back({node, &kind->second, fields});
        }
    }
    return true;
}

}  // namespace

bool WindowUiComponents::Attach(Engine::GameObject& instance, const std::string& resourcePath, std::string& error) {
    const auto sideFile = Resources::LoadText(resourcePath + ".ui");
    if (!sideFile) return true;
    return AttachFrom(instance, *sideFile, error);
}

bool WindowUiComponents::AttachFrom(Engine::GameObject& instance, const std::string& sideFile, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    const json root = json::parse(sideFile, nullptr, false);
    if (root.is_discarded()) {
        error = "the side file is not valid JSON";
        return false;
    }
    std::vector<Step> steps;
    if (!Plan(instance, root, steps, error)) return false;
    // Comes after the plan, so a refused file leaves the active state as it was. The instance
    // stays inactive afterwards; switching it on is up to the caller.
    instance.SetActive(false);
    // Components of one node are added in their listed order; the nodes follow the sorted order of
    // the JSON keys, not the order in the file.
    for (const auto& step : steps) step.kind->add(*step.node, step.fields);
    return true;
}

std::shared_ptr<Engine::GameObject> WindowUiComponents::InstantiatePackaged(const std::string& resourcePath,
                                                                            std::string& error) {
    // Clears old text, so that an empty error with no instance can mean a missing template.
    error.clear();
    auto prefab = Resources::LoadTemplate(resourcePath);
    if (!prefab) return nullptr;
    auto instance = prefab->Instantiate(nullptr);
    if (!Attach(*instance, resourcePath, error)) {
        Engine::Engine::Current().DestroyImmediate(instance);
        return nullptr;
    }
    // Still needed after Attach, which returns early without switching the instance off when there
    // is no side file.
    instance->SetActive(false);
    return instance;
}

}  // namespace Tamsel
