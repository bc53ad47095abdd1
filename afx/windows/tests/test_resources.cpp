// The dialog tests' templates live in the test program; it joins the resource chain as a module
// does, so the dialogs find them the way the module's dialogs find theirs. The application
// object names the message boxes.
#include <gtest/gtest.h>

#include "afx/afx.h"

namespace {

class DialogTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_app.reset(new CWinApp(L"Lumivane Dialog Test"));
    ASSERT_TRUE(AfxInitExtensionModule(m_module, ::GetModuleHandleW(nullptr)));
    new CDynLinkLibrary(m_module);  // the chain owns it
  }
  void TearDown() override {
    AfxTermExtensionModule(m_module);
    m_app.reset();
  }

 private:
  AFX_EXTENSION_MODULE m_module = {};
  std::unique_ptr<CWinApp> m_app;
};

const auto* g_environment = ::testing::AddGlobalTestEnvironment(new DialogTestEnvironment);

}  // namespace
