// FindWithTag answers from the scene's tag index: the first active, living object with the tag in
// hierarchy order, whatever order the objects were created or tagged in.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace ah;

namespace {

// A small tree, built in an order unlike its hierarchy order:
//   A            (root 0)
//     A1
//       A1x
//     A2
//   B            (root 1)
//     B1
struct Tree {
    Engine engine;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("T");
    SceneObject& a = scene->CreateObject("A");
    SceneObject& b = scene->CreateObject("B");
    SceneObject& b1 = scene->CreateObject("B1", &b.Xform());
    SceneObject& a2 = scene->CreateObject("A2", &a.Xform());
    SceneObject& a1 = scene->CreateObject("A1", &a.Xform());
    SceneObject& a1x = scene->CreateObject("A1x", &a1.Xform());

    Tree() {
        // A1 was created after A2: put it first among A's children.
        a2.Xform().SetParent(nullptr);
        a2.Xform().SetParent(&a.Xform());
    }
    SceneObject* Named(const std::string& n) { return n.empty() ? nullptr : scene->Find(n); }
};

TEST(SceneTagTest, FirstActiveTaggedObjectInHierarchyOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> tagged;  // paths given the tag "Player", in this order
        std::string inactive;             // path switched off, if any
        std::string expected;             // path FindWithTag answers; empty: none
    } cases[] = {
        {"none tagged", {}, "", ""},
        {"one", {"/B/B1"}, "", "/B/B1"},
        {"earlier root wins", {"/B", "/A/A2"}, "", "/A/A2"},
        {"earlier sibling wins", {"/A/A2", "/A/A1"}, "", "/A/A1"},
        {"parent before its child", {"/A/A1/A1x", "/A/A1"}, "", "/A/A1"},
        {"deeper but earlier branch", {"/A/A2", "/A/A1/A1x"}, "", "/A/A1/A1x"},
        {"inactive one skipped", {"/A/A1", "/B"}, "/A/A1", "/B"},
        {"below an inactive parent skipped", {"/A/A1/A1x", "/B/B1"}, "/A/A1", "/B/B1"},
        {"all inactive", {"/B/B1"}, "/B", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        for (const auto& p : c.tagged) t.Named(p)->SetTag("Player");
        if (!c.inactive.empty()) t.Named(c.inactive)->SetActive(false);
        EXPECT_EQ(t.scene->FindWithTag("Player"), t.Named(c.expected));
        EXPECT_EQ(t.scene->FindWithTag("Character"), nullptr);
    }
}

TEST(SceneTagTest, FollowsRetaggingReparentingAndDestruction) {
    Tree t;
    t.b1.SetTag("Player");
    t.a2.SetTag("Player");
    EXPECT_EQ(t.scene->FindWithTag("Player"), &t.a2);

    t.a2.SetTag("Character");  // retagged: found under its new tag only
    EXPECT_EQ(t.scene->FindWithTag("Player"), &t.b1);
    EXPECT_EQ(t.scene->FindWithTag("Character"), &t.a2);

    // Switched off after being found, or its parent: the next look passes it by.
    t.a2.SetActive(false);
    EXPECT_EQ(t.scene->FindWithTag("Character"), nullptr);
    t.a2.SetActive(true);
    EXPECT_EQ(t.scene->FindWithTag("Character"), &t.a2);
    t.a.SetActive(false);
    EXPECT_EQ(t.scene->FindWithTag("Character"), nullptr);
    t.a.SetActive(true);
    EXPECT_EQ(t.scene->FindWithTag("Character"), &t.a2);

    t.a2.SetTag("Player");
    EXPECT_EQ(t.scene->FindWithTag("Player"), &t.a2);
    t.a2.Xform().SetParent(&t.b1.Xform());  // now below B1: B1 comes first
    EXPECT_EQ(t.scene->FindWithTag("Player"), &t.b1);

    t.scene->Destroy(t.b1);  // still there this frame, but no longer found
    EXPECT_EQ(t.scene->FindWithTag("Player"), &t.a2);
    t.scene->FlushDestroys();  // gone with its child: nothing left to point at
    EXPECT_EQ(t.scene->FindWithTag("Player"), nullptr);
    EXPECT_EQ(t.scene->FindWithTag("Character"), nullptr);
}

TEST(SceneTagTest, UntaggedIsFoundByItsDefaultTag) {
    Tree t;
    t.a.SetTag("Player");
    EXPECT_EQ(t.scene->FindWithTag("Untagged"), &t.a1);
    t.a.SetTag("Untagged");
    EXPECT_EQ(t.scene->FindWithTag("Untagged"), &t.a);
    EXPECT_EQ(t.scene->FindWithTag("Player"), nullptr);
}

}  // namespace
