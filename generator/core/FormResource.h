// The binary form resource u_index.dfm: the class library's component stream ("TPF0") of the
// template form TForm1, inside a 16-bit resource header.
//
// Stands in for the class library's WriteComponentRes and for streaming a live form: the
// template is described as data (TFormObject) and written in the binary stream format; the
// reader exists so tests can check what the writer produced.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tavirexo {

struct TIdent {
    std::string name;  // an identifier value: bsDialog, bkOK, BitBtn1Click
    bool operator==(const TIdent&) const = default;
};
using TPropertySet = std::vector<std::string>;  // a set value: [fsBold]
using TPropertyValue = std::variant<std::int32_t, std::string, TIdent, TPropertySet, bool>;

struct TFormProperty {
    std::string name;  // may be dotted: Font.Name
    TPropertyValue value;
    bool operator==(const TFormProperty&) const = default;
};

// One streamed component with its published properties and children.
struct TFormObject {
    std::string className;
    std::string name;
    std::vector<TFormProperty> properties;
    std::vector<TFormObject> children;
    bool operator==(const TFormObject&) const = default;
};

// The template form TForm1 of unit u_tools as designed: a dialog with a gauge, two labels and
// OK and Cancel buttons bound to BitBtn1Click and BitBtn2Click.
TFormObject TemplateForm1();

// The component stream: "TPF0" and the object. Strings are Windows-1252; a text that does not
// fit raises rtl::EConvertError.
std::string ComponentStream(const TFormObject& form);

// The whole resource file: 0xFF, type 10, the class name in upper case ended by a zero byte,
// flags 0x1030, the 32-bit size and the component stream.
std::string ComponentResource(const TFormObject& form);

// Reads a resource file written by ComponentResource back (texts as UTF-8); raises
// rtl::EReadError on anything malformed.
TFormObject ReadComponentResource(const std::string& bytes);

}  // namespace tavirexo
