// Reading dialog templates and their initialisation data back from a built module.
#include "editor/tests/dialog_template.h"

#include <cwctype>

namespace {

// A cursor over the template's bytes that refuses to read past the end.
class Reader {
 public:
  // Keeps a reference, not a copy, so the vector has to outlive the reader.
  explicit Reader(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}

  bool ok() const { return m_ok; }
  size_t offset() const { return m_pos; }
  bool AtEnd() const { return m_pos >= m_bytes.size(); }

  WORD Word() {
    WORD w = 0;
    Read(&w, sizeof w);
    return w;
  }
  DWORD Dword() {
    DWORD d = 0;
    Read(&d, sizeof d);
    return d;
  }
  short Short() { return static_cast<short>(Word()); }
  BYTE Byte() {
    BYTE b = 0;
    Read(&b, 1);
    return b;
  }
  // A zero-terminated UTF-16 string.
  std::wstring String() {
    std::wstring s;
    // A failed read yields 0 and clears m_ok, so text cut off before its zero comes back as the
    // characters read so far.
    for (WORD c = Word(); m_ok && c != 0; c = Word()) s.push_back(static_cast<wchar_t>(c));
    return s;
  }
  // A name or an ordinal (0xFFFF and a word), as class names and menus are stored; ordinals are
  // returned as "#n".
  std::wstring NameOrOrdinal() {
    WORD first = Word();
    if (first == 0) return std::wstring();
    if (first == 0xFFFF) return L"#" + std::to_wstring(Word());
    // The first word has already been consumed as a character, so it goes in front of the rest:
    // the words O, K, 0 give "O" plus "K".
    std::wstring s(1, static_cast<wchar_t>(first));
    s += String();
    return s;
  }
  // Rounds up to a multiple of four counted from the start of the bytes: 5 becomes 8, and 8 stays
  // 8. Landing past the end is not reported here but by the next read.
  void AlignDword() { m_pos = (m_pos + 3) & ~static_cast<size_t>(3); }
  void Skip(size_t n) {
    if (m_pos + n > m_bytes.size()) m_ok = false;
    m_pos += n;
  }
  std::string Bytes(size_t n) {
    std::string s;
    if (m_pos + n > m_bytes.size()) {
      m_ok = false;
      return s;
    }
    s.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
    m_pos += n;
    return s;
  }

 private:
  // Failure is sticky: after one short read nothing more is copied and out keeps the zero its
  // caller put there. Callers can therefore read a run of fields and check ok() once at the end.
  void Read(void* out, size_t n) {
    if (!m_ok || m_pos + n > m_bytes.size()) {
      m_ok = false;
      return;
    }
    memcpy(out, m_bytes.data() + m_pos, n);
    m_pos += n;
  }
  const std::vector<BYTE>& m_bytes;
  size_t m_pos = 0;
  bool m_ok = true;
};

// Ordinals arrive as "#n" from NameOrOrdinal, so "#128" becomes "BUTTON". Anything else is
// upper-cased, so "Edit" and "EDIT" compare equal, and an ordinal outside the table stays as it
// is.
std::wstring ClassName(const std::wstring& raw) {
  static const struct {
    const wchar_t* ordinal;
    const wchar_t* name;
  } kSystemClasses[] = {{L"#128", L"BUTTON"}, {L"#129", L"EDIT"}, {L"#130", L"STATIC"},
                        {L"#131", L"LISTBOX"}, {L"#132", L"SCROLLBAR"}, {L"#133", L"COMBOBOX"}};
  for (const auto& c : kSystemClasses)
    if (raw == c.ordinal) return c.name;
  std::wstring upper = raw;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  return upper;
}

}  // namespace

std::vector<BYTE> LoadResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC info = FindResourceW(module, name, type);
  if (!info) return {};
  HGLOBAL handle = LoadResource(module, info);
  const BYTE* data = handle ? static_cast<const BYTE*>(LockResource(handle)) : nullptr;
  if (!data) return {};
  // The bytes are copied, so the result stays valid after the module is freed.
  return std::vector<BYTE>(data, data + SizeofResource(module, info));
}

bool ParseDialogTemplate(const std::vector<BYTE>& bytes, DialogTemplate& out) {
  Reader r(bytes);
  out = DialogTemplate();
  WORD version = r.Word();
  WORD signature = r.Word();
  out.extended = version == 1 && signature == 0xFFFF;
  int count = 0;
  if (out.extended) {
    r.Dword();  // help id
    out.exStyle = r.Dword();
    out.style = r.Dword();
  } else {
    // Without the signature, the two words already read are the halves of the style, low half
    // first: 0x00C8 and 0x90C8 make 0x90C800C8.
    out.style = MAKELONG(version, signature);
    out.exStyle = r.Dword();
  }
  count = r.Word();
  out.x = r.Short();
  out.y = r.Short();
  out.cx = r.Short();
  out.cy = r.Short();
  r.NameOrOrdinal();  // menu
  r.NameOrOrdinal();  // window class
  out.caption = r.String();
  if (out.style & (DS_SETFONT | DS_SHELLFONT)) {
    out.pointSize = r.Word();
    if (out.extended) {
      r.Word();  // weight
      r.Byte();  // italic
      r.Byte();  // character set
    }
    out.faceName = r.String();
  }
  // When the bytes run out, the control being read is still added with zeros for its unread
  // numbers, and then the loop ends. A template announcing three controls but cut off in the
  // second leaves two in out and returns false.
  for (int i = 0; i < count && r.ok(); ++i) {
    r.AlignDword();
    TemplateControl c;
    if (out.extended) {
      r.Dword();  // help id
      c.exStyle = r.Dword();
      c.style = r.Dword();
    } else {
      c.style = r.Dword();
      c.exStyle = r.Dword();
    }
    c.x = r.Short();
    c.y = r.Short();
    c.cx = r.Short();
    c.cy = r.Short();
    // The classic 16-bit id is sign-extended, so 0xFFFF gives -1, just as 0xFFFFFFFF does in the
    // extended format.
    c.id = out.extended ? static_cast<int>(r.Dword()) : r.Short();
    c.className = ClassName(r.NameOrOrdinal());
    c.text = r.NameOrOrdinal();
    r.Skip(r.Word());  // creation data
    out.controls.push_back(c);
  }
  return r.ok();
}

bool ParseDialogInit(const std::vector<BYTE>& bytes, std::vector<DialogInitItem>& out) {
  Reader r(bytes);
  out.clear();
  // Items follow one another without padding. Those read before a failure stay in out, and empty
  // input returns false because the terminator is missing.
  while (!r.AtEnd()) {
    WORD id = r.Word();
    if (!r.ok()) return false;
    if (id == 0) return true;
    DialogInitItem item;
    item.controlId = id;
    item.message = r.Word();
    DWORD length = r.Dword();
    item.text = r.Bytes(length);
    if (!r.ok()) return false;
    // Only one trailing NUL is dropped: a length of 4 holding "abc" and a NUL gives "abc".
    if (!item.text.empty() && item.text.back() == '\0') item.text.pop_back();
    out.push_back(item);
  }
  return false;  // no terminating zero word
}
