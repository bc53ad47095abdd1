// Run-time class records: names, sizes, the base chain, IsKindOf and creation from the record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "afx/afx.h"

namespace {

// Builds the chain CObject, CShape, CSquare, CTile, plus one class without a record, and checks
// the run-time records against it. The DECLARE and IMPLEMENT macros go in pairs, and the second
// argument of IMPLEMENT is the direct base that GetBaseClass must return. The first test reads the
// record fields, the second asks live objects about the chain, and the third goes from a record to
// a new object. CShape has the plain dynamic pair, so it can be identified but not created.
class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CSquare : public CShape {
  DECLARE_DYNCREATE(CSquare)

 public:
  int m_nSide = 3;
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

class CTile : public CSquare {
  DECLARE_DYNCREATE(CTile)

 public:
  // Not zero, so memory that was only allocated and cleared could not pass for a constructed
  // CTile.
  double m_dAngle = 0.5;
};
IMPLEMENT_DYNCREATE(CTile, CSquare)

// Derives without a record of its own: it answers with its nearest base's record.
class CPlainSquare : public CSquare {};

TEST(RuntimeClassTest, RecordsNameTheirClassAndChainToTheirBase) {
  struct Case {
    const CRuntimeClass* record;
    const char* name;
    int size;
    const CRuntimeClass* base;
    bool creatable;
  } cases[] = {
      {RUNTIME_CLASS(CObject), "CObject", static_cast<int>(sizeof(CObject)), nullptr, false},
      {RUNTIME_CLASS(CShape), "CShape", static_cast<int>(sizeof(CShape)), RUNTIME_CLASS(CObject), false},
      {RUNTIME_CLASS(CSquare), "CSquare", static_cast<int>(sizeof(CSquare)), RUNTIME_CLASS(CShape), true},
      {RUNTIME_CLASS(CTile), "CTile", static_cast<int>(sizeof(CTile)), RUNTIME_CLASS(CSquare), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.name, c.record->m_lpszClassName);
    EXPECT_EQ(c.size, c.record->m_nObjectSize);
    // Compares addresses, not names, so a class must keep a single record; the chain ends at
    // CObject, whose base is null.
    EXPECT_EQ(c.base, c.record->GetBaseClass());
    EXPECT_EQ(c.creatable, c.record->m_pfnCreateObject != nullptr);
  }
}

TEST(RuntimeClassTest, IsKindOfFollowsTheWholeChainAndNothingElse) {
  CTile tile;
  CShape shape;
  CPlainSquare plain;
  struct Case {
    const CObject* object;
    const CRuntimeClass* asked;
    BOOL expected;
  } cases[] = {
      {&tile, RUNTIME_CLASS(CTile), TRUE},    {&tile, RUNTIME_CLASS(CSquare), TRUE},
      {&tile, RUNTIME_CLASS(CShape), TRUE},   {&tile, RUNTIME_CLASS(CObject), TRUE},
      {&shape, RUNTIME_CLASS(CSquare), FALSE}, {&shape, RUNTIME_CLASS(CObject), TRUE},
      {&plain, RUNTIME_CLASS(CSquare), TRUE},  {&plain, RUNTIME_CLASS(CTile), FALSE},
  };
  for (const Case& c : cases) {
    // The name comes from the object's record, so the last case, plain asked for CTile, is traced
    // as "CSquare as CTile".
    SCOPED_TRACE(std::string(c.object->GetRuntimeClass()->m_lpszClassName) + " as " + c.asked->m_lpszClassName);
    EXPECT_EQ(c.expected, c.object->IsKindOf(c.asked));
  }
  const CObject* base = &tile;
  EXPECT_EQ(RUNTIME_CLASS(CTile), base->GetRuntimeClass()) << "the most derived record, through a base pointer";
  EXPECT_EQ(RUNTIME_CLASS(CSquare), plain.GetRuntimeClass());
}

TEST(RuntimeClassTest, CreateObjectMakesAFreshObjectOfTheRecordsClass) {
  // The caller owns the new object; it is deleted through a CObject pointer, which needs a virtual
  // destructor there.
  std::unique_ptr<CObject> made(RUNTIME_CLASS(CTile)->CreateObject());
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(RUNTIME_CLASS(CTile), made->GetRuntimeClass());
  EXPECT_EQ(0.5, static_cast<CTile*>(made.get())->m_dAngle) << "constructed, not just allocated";
  std::unique_ptr<CObject> square(RUNTIME_CLASS(CSquare)->CreateObject());
  ASSERT_NE(nullptr, square);
  EXPECT_FALSE(square->IsKindOf(RUNTIME_CLASS(CTile)));
  EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject()) << "a class declared only dynamic";
  EXPECT_EQ(nullptr, RUNTIME_CLASS(CObject)->CreateObject());
}

}  // namespace
