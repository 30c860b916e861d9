// The binary form resource u_index.dfm: writer and reader of the class library's component stream.
#include "generator/core/FormResource.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCodec.h"

#include <cctype>

namespace tavirexo {

namespace {

// Value types of the binary component stream.
enum TValueType : std::uint8_t {
    // These numbers are part of the stream format: TWriter puts one before each property value and
    // TReader::Value chooses by it how to read on. The gaps are kinds that neither side handles.
    vaNull = 0,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaSet = 11,
    vaLString = 12,
};

// Appends to one growing byte string, numbers with the low byte first. ComponentStream uses one
// writer for the form and ComponentResource another for the header around it.
class TWriter {
public:
    std::string bytes;

    void Byte(std::uint8_t b) { bytes += static_cast<char>(b); }
    void Word(std::uint16_t w)
    {
        Byte(w & 0xFF);
        Byte(w >> 8);
    }
    void DWord(std::uint32_t d)
    {
        for (int i = 0; i < 4; ++i)
            Byte((d >> (8 * i)) & 0xFF);
    }
    // A short string: length byte and Windows-1252 characters.
    void Str(const std::string& utf8)
    {
        // Converted before measuring, because the length byte counts Windows-1252 characters: "ç"
        // is two bytes in UTF-8 but counts as one here.
        std::string ansi = rtl::Utf8ToWindows1252(utf8);
        if (ansi.size() > 255)
            throw rtl::EWriteError("Form resource: name too long: " + utf8);
        Byte(static_cast<std::uint8_t>(ansi.size()));
        bytes += ansi;
    }
    void Integer(std::int32_t v)
    {
        // The smallest kind that holds the value is used: 87 becomes 02 57, -11 becomes 02 F5, and
        // 341 no longer fits one byte and becomes 03 55 01.
        if (v >= -128 && v <= 127) {
            Byte(vaInt8);
            Byte(static_cast<std::uint8_t>(v));
        } else if (v >= -32768 && v <= 32767) {
            Byte(vaInt16);
            Word(static_cast<std::uint16_t>(v));
        } else {
            Byte(vaInt32);
            DWord(static_cast<std::uint32_t>(v));
        }
    }
    void String(const std::string& utf8)
    {
        std::string ansi = rtl::Utf8ToWindows1252(utf8);
        // A text of 255 characters still has a one-byte length; from 256 on the kind changes to
        // vaLString with a four-byte length.
        if (ansi.size() <= 255) {
            Byte(vaString);
            Byte(static_cast<std::uint8_t>(ansi.size()));
        } else {
            Byte(vaLString);
            DWord(static_cast<std::uint32_t>(ansi.size()));
        }
        bytes += ansi;
    }
    void Value(const TPropertyValue& value)
    {
        if (auto i = std::get_if<std::int32_t>(&value)) {
            Integer(*i);
        } else if (auto s = std::get_if<std::string>(&value)) {
            String(*s);
        } else if (auto id = std::get_if<TIdent>(&value)) {
            Byte(vaIdent);
            Str(id->name);
        } else if (auto set = std::get_if<TPropertySet>(&value)) {
            Byte(vaSet);
            for (const auto& element : *set)
                Str(element);
            // An empty name ends the set, so {"fsBold"} is written as 0B, 06, the six letters and
            // 00. An empty element inside the set would end it early for the reader.
            Str("");
        } else {
            Byte(std::get<bool>(value) ? vaTrue : vaFalse);
        }
    }
    void Object(const TFormObject& object)
    {
        Str(object.className);
        Str(object.name);
        for (const auto& property : object.properties) {
            Str(property.name);
            Value(property.value);
        }
        // One zero ends the properties and a second one the children, and both are written even
        // when a list is empty. A zero can serve as the mark because each entry starts with the
        // length byte of its name, so property and class names must not be empty.
        Byte(vaNull);
        for (const auto& child : object.children)
            Object(child);
        Byte(vaNull);
    }
};

// Walks the bytes once from front to back. It holds a reference, so the caller's string must
// outlive the reader. Every read checks what is left before moving pos_, which therefore never
// passes the end.
class TReader {
public:
    explicit TReader(const std::string& bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::uint8_t Byte()
    {
        if (pos_ >= bytes_.size())
            Fail("unexpected end");
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    // Looks without advancing, because a byte that is not the end mark is the length of the next
    // name and Str still has to read it.
    std::uint8_t PeekByte()
    {
        if (pos_ >= bytes_.size())
            Fail("unexpected end");
        return static_cast<std::uint8_t>(bytes_[pos_]);
    }
    std::uint16_t Word()
    {
        // The low byte is read in its own statement, since C++ does not fix the order of two calls
        // within one expression.
        std::uint16_t lo = Byte();
        return static_cast<std::uint16_t>(lo | (Byte() << 8));
    }
    std::uint32_t DWord()
    {
        std::uint32_t d = 0;
        for (int i = 0; i < 4; ++i)
            d |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return d;
    }
    std::string Chars(std::size_t count)
    {
        // Compared with what is left rather than by adding count to pos_, so a huge length from
        // DWord cannot wrap around and pass.
        if (count > bytes_.size() - pos_)
            Fail("unexpected end");
        std::string ansi = bytes_.substr(pos_, count);
        pos_ += count;
        return rtl::Windows1252ToUtf8(ansi);
    }
    std::string Str() { return Chars(Byte()); }
    TPropertyValue Value()
    {
        switch (Byte()) {
        // The cast through int8_t brings the sign back: F5 is read as -11, not 245.
        case vaInt8: return static_cast<std::int32_t>(static_cast<std::int8_t>(Byte()));
        case vaInt16: return static_cast<std::int32_t>(static_cast<std::int16_t>(Word()));
        case vaInt32: return static_cast<std::int32_t>(DWord());
        case vaString: return Chars(Byte());
        case vaLString: return Chars(DWord());
        case vaIdent: return TIdent{Str()};
        case vaFalse: return false;
        case vaTrue: return true;
        case vaSet: {
            TPropertySet set;
            for (std::string element = Str(); !element.empty(); element = Str())
                set.push_back(element);
            return set;
        }
        default: Fail("unknown value type");
        }
    }
    TFormObject Object(int depth)
    {
        // The form is at depth 0, so depth 32 is still read and 33 raises. This bounds the
        // recursion, and malformed input ends in EReadError instead of exhausting the stack.
        if (depth > 32)
            Fail("components nested too deep");
        TFormObject object;
        object.className = Str();
        object.name = Str();
        while (PeekByte() != vaNull) {
            TFormProperty property;
            property.name = Str();
            property.value = Value();
            object.properties.push_back(std::move(property));
        }
        // Steps over the zero the loop only peeked at; without this the child list would look
        // empty.
        Byte();
        while (PeekByte() != vaNull)
            object.children.push_back(Object(depth + 1));
        Byte();
        return object;
    }
    [[noreturn]] void Fail(const std::string& what)
    {
        throw rtl::EReadError("Invalid form resource: " + what + " at byte " + std::to_string(pos_));
    }

private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

// Gives a control its four position properties first; what TemplateForm1 appends afterwards
// follows them in the stream.
TFormObject Control(std::string className, std::string name, int left, int top, int width, int height)
{
    return {std::move(className),
            std::move(name),
            {{"Left", left}, {"Top", top}, {"Width", width}, {"Height", height}},
            {}};
}

}  // namespace

TFormObject TemplateForm1()
{
    // Properties are written in the order listed here, and operator== compares them in that order
    // too, so moving a line changes the file's bytes.
    TFormObject form{"TForm1",
                     "Form1",
                     {
                         {"BorderStyle", TIdent{"bsDialog"}},
                         {"Caption", std::string("Ferramenta de Manutenção - Maintence Tools")},
                         {"ClientHeight", 87},
                         {"ClientWidth", 341},
                         {"Font.Color", TIdent{"clBlack"}},
                         {"Font.Height", -11},
                         {"Font.Name", std::string("MS Sans Serif")},
                         {"Font.Style", TPropertySet{"fsBold"}},
                         {"Position", TIdent{"poScreenCenter"}},
                         {"PixelsPerInch", 96},
                         {"TextHeight", 13},
                     },
                     {}};
    auto gauge = Control("TGauge", "Gauge1", 8, 44, 237, 37);
    gauge.properties.push_back({"Progress", 0});
    auto label1 = Control("TLabel", "Label1", 12, 4, 194, 13);
    label1.properties.push_back({"Caption", std::string("Esta barra é apenas uma amostra.")});
    auto label2 = Control("TLabel", "Label2", 12, 24, 180, 13);
    label2.properties.push_back({"Caption", std::string("Estará disponivel na versão 2.0")});
    auto ok = Control("TBitBtn", "BitBtn1", 256, 12, 75, 25);
    ok.properties.push_back({"TabOrder", 0});
    ok.properties.push_back({"OnClick", TIdent{"BitBtn1Click"}});
    ok.properties.push_back({"Kind", TIdent{"bkOK"}});
    auto cancel = Control("TBitBtn", "BitBtn2", 256, 44, 75, 25);
    cancel.properties.push_back({"TabOrder", 1});
    cancel.properties.push_back({"OnClick", TIdent{"BitBtn2Click"}});
    cancel.properties.push_back({"Kind", TIdent{"bkCancel"}});
    // The list copies the controls, so a property added to one of them after this line would not
    // reach the form.
    form.children = {gauge, label1, label2, ok, cancel};
    return form;
}

std::string ComponentStream(const TFormObject& form)
{
    TWriter w;
    w.bytes = "TPF0";
    w.Object(form);
    return w.bytes;
}

std::string ComponentResource(const TFormObject& form)
{
    // Built first because the header in front of it states its length. For TForm1 that header
    // takes 16 bytes: FF, 0A 00, TFORM1 with its zero, 30 10 and four bytes of size.
    std::string stream = ComponentStream(form);
    std::string name = form.className;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Shortens only the name in the header; the stream keeps the class name in full and in its own
    // case.
    if (name.size() > 63)
        name.resize(63);
    TWriter w;
    w.Byte(0xFF);
    w.Word(10);
    w.bytes += name;
    w.Byte(0);
    w.Word(0x1030);
    w.DWord(static_cast<std::uint32_t>(stream.size()));
    w.bytes += stream;
    return w.bytes;
}

TFormObject ReadComponentResource(const std::string& bytes)
{
    TReader r(bytes);
    if (r.Byte() != 0xFF || r.Word() != 10)
        r.Fail("not a form resource");
    // Skips the header's class name, as Object takes the name from the stream. If no zero follows,
    // Byte raises at the end of the data.
    while (r.Byte() != 0) {
    }
    r.Word();
    std::uint32_t size = r.DWord();
    // The size must match exactly, so a file cut short or with bytes added is refused before its
    // components are read.
    if (size != r.Remaining())
        r.Fail("size does not match");
    if (r.Chars(4) != "TPF0")
        r.Fail("no component stream");
    TFormObject form = r.Object(0);
    // The size can be right while the form ends sooner; such leftover bytes are an error too.
    if (!r.AtEnd())
        r.Fail("bytes after the form");
    return form;
}

}  // namespace tavirexo
