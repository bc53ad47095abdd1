// The style value helpers.
#include "output/style_values.h"

#include <climits>
#include <cstdio>

namespace {
// Formats numbers, colours and sizes in narrow buffers and widens the result here, one character
// at a time; the cast through unsigned char keeps a byte above 127 from being sign-extended. Typed
// lengths go another way: CssLength asks HasCssUnit, BeginsWithKeyword and IsNumberWithUnit in
// turn and adds px when none of them accepts the text. ReadDecimalInt is the way back, from text
// to a number. The functions keep no state between calls.
CString FromAscii(const char* text) {
  CString result;
  for (const char* p = text; *p; ++p) result += static_cast<WCHAR>(static_cast<unsigned char>(*p));
  return result;
}
}  // namespace

CString FormatInt(int value) {
  char buf[16];
  snprintf(buf, sizeof buf, "%d", value);
  return FromAscii(buf);
}

CString ExtractField(LPCWSTR text, int index, WCHAR separator) {
  CString field;
  AfxExtractSubString(field, text, index, separator);
  return field;
}

// Splitting at the point before trimming protects the whole part: 12.5 with 4 decimals becomes
// "12" and "5000", then 12.5, while 100 keeps its zeros because just the emptied fraction is
// dropped.
CString FormatDecimal(float value, int decimals) {
  char format[16], buf[400];
  snprintf(format, sizeof format, "%%.%df", decimals);
  snprintf(buf, sizeof buf, format, static_cast<double>(value));
  CString text = FromAscii(buf);
  CString whole = ExtractField(text, 0, '.');
  CString fraction = ExtractField(text, 1, '.');
  fraction.TrimRight('0');
  fraction.TrimRight('.');
  return fraction.IsEmpty() ? whole : whole + _T(".") + fraction;
}

CString PointSizeToPixels(int size) {
  // The first row whose bound reaches size wins, so the bounds must ascend: 17 takes the row of 18
  // and gives 24, and sizes below 6, negative ones included, give 8.
  static const struct { int bound; const char* text; } kSizes[] = {
      {6, "8"},     {7, "9.3"},   {8, "11"},    {9, "12"},    {10, "13"},   {11, "15"},   {12, "16"},
      {13, "17"},   {14, "19"},   {15, "20"},   {16, "21"},   {18, "24"},   {20, "27"},   {22, "29"},
      {24, "32"},   {26, "35"},   {28, "37"},   {32, "43"},   {36, "48"},   {40, "53"},   {48, "64"},
      {56, "75"},   {64, "85"},   {72, "96"},   {80, "107"},  {88, "117"},  {96, "128"},  {104, "139"},
      {112, "149"}, {120, "160"}, {128, "171"}, {136, "181"}, {144, "192"}, {152, "203"}, {160, "213"}};
  for (const auto& row : kSizes)
    if (size <= row.bound) return FromAscii(row.text);
  // Larger sizes follow the same rule as the table: size * 4 / 3, rounded to the nearest pixel.
  long long pixels = (static_cast<long long>(size) * 4 + 1) / 3;
  // Size 161 arrives here as (644 + 1) / 3 = 215.
  char buf[24];
  snprintf(buf, sizeof buf, "%lld", pixels);
  return FromAscii(buf);
}

CString ColorToHex(COLORREF color) {
  char buf[8];
  snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return FromAscii(buf);
}

CString ColorToRgba(COLORREF color, int opacity) {
  char buf[96];
  snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%0.2f)", GetRValue(color), GetGValue(color), GetBValue(color),
           static_cast<double>(opacity) / 255.0);
  return FromAscii(buf);
}

bool HasCssUnit(LPCWSTR text) {
  // A marker counts anywhere in the text, so calc(100% - 2em) is left alone.
  CString s(text);
  static const WCHAR* const kUnits[] = {_T("%"), _T("em"), _T("rem"), _T("vh"), _T("vw"), _T("pt"), _T("px")};
  for (LPCWSTR unit : kUnits)
    if (s.Find(unit) >= 0) return true;
  return false;
}

namespace {

bool IsAsciiLetter(WCHAR c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(WCHAR c) { return c >= '0' && c <= '9'; }
bool IsCssBlank(WCHAR c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// After leading blanks, an ASCII letter: a keyword or a function such as auto or min(...).
bool BeginsWithKeyword(const CString& s) {
  int i = 0;
  while (i < s.GetLength() && IsCssBlank(s[i])) ++i;
  return i < s.GetLength() && IsAsciiLetter(s[i]);
}

// The end of the CSS number at the start of s (a sign; digits with an optional fraction, or a
// fraction alone; an exponent), or 0 when s does not begin with one.
int NumberEnd(const CString& s) {
  // For "-1.5e3px" the sign ends at 1, the digits at 2, the fraction at 4 and the exponent at 6,
  // which is returned.
  const int n = s.GetLength();
  int i = 0;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  int digits = 0;
  while (i + digits < n && IsDigit(s[i + digits])) ++digits;
  i += digits;
  // A point belongs to the number when a digit follows it; "5." ends after the 5.
  if (i + 1 < n && s[i] == '.' && IsDigit(s[i + 1])) {
    i += 2;
    while (i < n && IsDigit(s[i])) ++i;
  } else if (digits == 0) {
    return 0;
  }
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent is tried on a second index and kept when a digit follows, so in "3em" the e
    // stays with the unit.
    int j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && IsDigit(s[j])) {
      while (j < n && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

// A number followed directly by a unit of letters and nothing else: 10cm, 3EM, 80VH.
bool IsNumberWithUnit(const CString& s) {
  const int end = NumberEnd(s);
  if (end == 0 || end == s.GetLength()) return false;
  for (int i = end; i < s.GetLength(); ++i)
    if (!IsAsciiLetter(s[i])) return false;
  return true;
}

}  // namespace

CString CssLength(LPCWSTR text) {
  CString s(text);
  // "10cm" has none of the markers and passes on the last test; " 20" fails all three and becomes
  // " 20px".
  return HasCssUnit(s) || BeginsWithKeyword(s) || IsNumberWithUnit(s) ? s : s + _T("px");
}

int ReadDecimalInt(LPCWSTR text) {
  if (!text) return 0;
  const WCHAR* p = text;
  while (*p == ' ' || (*p >= 0x09 && *p <= 0x0D)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Stopping one above INT_MAX keeps further digits from overflowing and still lets INT_MIN come
    // out once the sign is applied.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
