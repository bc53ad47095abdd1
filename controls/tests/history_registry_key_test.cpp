// CRegistryKey on the registry of the UI tests' fresh Wine prefix: creating and reopening a key,
// closing, string values written with their null and read back, also ones longer than any
// fixed buffer.
#include <gtest/gtest.h>

#include <vector>

#include "controls/registry_key.h"

namespace {

// Exercises the wrapper on a real key below HKEY_CURRENT_USER and checks its results with raw
// Win32 calls. The fixture deletes the key around each test, so a test starts without it and has
// to call Create before it reads or writes. Handle ownership is watched by copying m_hKey and
// closing the copy later: ERROR_INVALID_HANDLE then means that the wrapper had already closed it.
// The string tests write with SetString, or with RegSetValueExW where the bytes must be malformed,
// and read the value back.
const LPCWSTR kKey = L"Software\\Lumivane Tests\\Registry Key";

class RegistryKeyTest : public ::testing::Test {
 protected:
  // Deleting here as well as in TearDown covers a run that was cut short and left its key behind.
  // The result is ignored because the key is normally absent.
  void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
  void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
};

TEST_F(RegistryKeyTest, CreateMakesTheKeyThenOpensItAndReportsWhich) {
  CRegistryKey key;
  DWORD disposition = 0;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey, nullptr, 0, KEY_ALL_ACCESS, nullptr, &disposition));
  EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
  // The copy is needed because the next Create replaces m_hKey, and the old value could not be
  // tested afterwards.
  HKEY first = key.m_hKey;
  ASSERT_NE(nullptr, first);
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey, nullptr, 0, KEY_ALL_ACCESS, nullptr, &disposition));
  EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
  EXPECT_NE(nullptr, key.m_hKey);
  // The first handle was closed when the second was kept.
  EXPECT_EQ(ERROR_INVALID_HANDLE, ::RegCloseKey(first));
}

TEST_F(RegistryKeyTest, AFailedCreateKeepsTheKeyItHeld) {
  CRegistryKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
  HKEY held = key.m_hKey;
  // A key cannot be made below a handle that is not a key.
  LONG r = key.Create(reinterpret_cast<HKEY>(static_cast<UINT_PTR>(0x1234)), L"x");
  EXPECT_NE(ERROR_SUCCESS, r);
  EXPECT_EQ(held, key.m_hKey);
  // An unchanged handle value alone would not show that the key is still open; a successful write
  // through it does.
  EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"still open", L"v"));
}

TEST_F(RegistryKeyTest, CloseClearsTheHandleAndIsHarmlessTwice) {
  CRegistryKey key;
  EXPECT_EQ(ERROR_SUCCESS, key.Close()) << "nothing open";
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
  HKEY h = key.m_hKey;
  EXPECT_EQ(ERROR_SUCCESS, key.Close());
  EXPECT_EQ(nullptr, key.m_hKey);
  EXPECT_EQ(ERROR_SUCCESS, key.Close());
  EXPECT_EQ(ERROR_INVALID_HANDLE, ::RegCloseKey(h));
}

TEST_F(RegistryKeyTest, TheDestructorClosesTheKey) {
  HKEY h = nullptr;
  {
    CRegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
    h = key.m_hKey;
  }
  EXPECT_EQ(ERROR_INVALID_HANDLE, ::RegCloseKey(h));
}

TEST_F(RegistryKeyTest, SetStringStoresRegSzWithItsNull) {
  CRegistryKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
  ASSERT_EQ(ERROR_SUCCESS, key.SetString(L"http://a/|", L"URL_History0"));
  DWORD type = 0;
  WCHAR raw[32] = {};
  // Goes in as the room in bytes, 64 here, and comes back as the size of the stored value.
  DWORD bytes = sizeof raw;
  ASSERT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(key.m_hKey, L"URL_History0", nullptr, &type, reinterpret_cast<BYTE*>(raw), &bytes));
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
  EXPECT_EQ((10u + 1u) * 2u, bytes) << "ten characters and the null";
  EXPECT_STREQ(L"http://a/|", raw);
}

TEST_F(RegistryKeyTest, QueryStringReportsTheSizeAndAskingForMoreRoom) {
  CRegistryKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
  ASSERT_EQ(ERROR_SUCCESS, key.SetString(L"abcdef", L"v"));
  WCHAR buffer[4] = {};
  // Sizes are in bytes and include the null: "abcdef" takes (6 + 1) * 2 = 14, while this buffer
  // has only 4 * 2 = 8.
  ULONG bytes = sizeof buffer;
  EXPECT_EQ(ERROR_MORE_DATA, key.QueryString(buffer, L"v", &bytes));
  EXPECT_EQ(14u, bytes);
  WCHAR enough[16] = {};
  // The count is both input and output, so it is set again before each read of the value.
  bytes = sizeof enough;
  EXPECT_EQ(ERROR_SUCCESS, key.QueryString(enough, L"v", &bytes));
  EXPECT_EQ(14u, bytes);
  EXPECT_STREQ(L"abcdef", enough);
  bytes = 0;
  EXPECT_EQ(ERROR_SUCCESS, key.QueryString(nullptr, L"v", &bytes)) << "the size alone";
  EXPECT_EQ(14u, bytes);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.QueryString(enough, L"missing", &bytes));
}

TEST_F(RegistryKeyTest, QueryWholeStringReadsValuesOfAnyLengthUpToTheirFirstNull) {
  CRegistryKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
  // With its null, a text of 259 characters fills 260 places and one of 260 needs 261; length 0
  // stores the null alone.
  for (int length : {0, 1, 259, 260, 300, 5000}) {
    CString text;
    for (int i = 0; i < length; ++i) text += static_cast<WCHAR>(L'a' + i % 26);
    ASSERT_EQ(ERROR_SUCCESS, key.SetString(text, L"v"));
    // The old text shows up a call that succeeds without writing its output, which an empty string
    // would hide at length 0.
    CString read = L"old";
    EXPECT_EQ(ERROR_SUCCESS, key.QueryWholeString(L"v", read)) << length;
    EXPECT_EQ(text, read) << length;
  }
  // Stored without a null of its own, and with an odd byte count; with a null inside.
  const WCHAR unterminated[] = {L'x', L'y', L'z'};
  // Five bytes hold x, y and half of z. The checks below therefore fix only the first two
  // characters and allow at most one more.
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key.m_hKey, L"u", 0, REG_SZ, reinterpret_cast<const BYTE*>(unterminated), 5));
  CString read;
  EXPECT_EQ(ERROR_SUCCESS, key.QueryWholeString(L"u", read));
  EXPECT_EQ(CString(L"xy"), read.Left(2));
  EXPECT_LE(read.GetLength(), 3);
  const WCHAR inner[] = L"ab\0cd";
  // The size covers all six characters, 12 bytes with both nulls, so "cd" really is in the
  // registry and the reader has to stop at the inner null.
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key.m_hKey, L"n", 0, REG_SZ, reinterpret_cast<const BYTE*>(inner), sizeof inner));
  EXPECT_EQ(ERROR_SUCCESS, key.QueryWholeString(L"n", read));
  EXPECT_EQ(CString(L"ab"), read);
  // A missing value must empty the output as well as return the error, so that old text cannot
  // pass for a stored one.
  read = L"old";
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.QueryWholeString(L"missing", read));
  EXPECT_TRUE(read.IsEmpty());
}

}  // namespace
