// Numbers that do not fit the field are refused, not wrapped or turned into infinity.
#include <gtest/gtest.h>

#include "platform/engine/Core.h"

using namespace ah;

namespace {

// Checks that JSON numbers are range-checked before being narrowed to a field or a method
// argument. Bad values go through Codec::Set, which must throw std::invalid_argument and leave the
// target untouched, or through ArgFromJsonCheck with the matching argument kind.
TEST(ReflectionRange, IntFieldsAndArgumentsRefuseNumbersThatDoNotFit) {
    RefContext ctx;
    int v = 5;
    // 4294967296 is 2^32 and would wrap to 0; -2147483649 is one below the smallest int. The
    // quoted 3 is refused for being a string.
    for (const char* bad : {"1e300", "4294967296", "-2147483649", "\"3\""}) {
        EXPECT_THROW(reflect::Codec<int>::Set(v, Json::parse(bad), ctx), std::invalid_argument) << bad;
        EXPECT_THROW(reflect::ArgFromJsonCheck(Json::parse(bad), MethodInfo::Arg::Int), std::invalid_argument)
            << bad;
    }
    EXPECT_EQ(v, 5);
    reflect::Codec<int>::Set(v, Json::parse("-3.7"), ctx);
    EXPECT_EQ(v, -3);
    reflect::Codec<int>::Set(v, Json::parse("2147483647"), ctx);
    EXPECT_EQ(v, 2147483647);
}

TEST(ReflectionRange, FloatFieldsAndVectorsRefuseNumbersBeyondFloat) {
    RefContext ctx;
    float f = 1;
    EXPECT_THROW(reflect::Codec<float>::Set(f, Json::parse("1e300"), ctx), std::invalid_argument);
    EXPECT_THROW(reflect::ArgFromJsonCheck(Json::parse("-1e40"), MethodInfo::Arg::Float),
                 std::invalid_argument);
    EXPECT_EQ(f, 1);
    Vec3 p{0};
    EXPECT_THROW(reflect::Codec<Vec3>::Set(p, Json::parse("[1e39, 0, 0]"), ctx), std::invalid_argument);
    Color c;
    EXPECT_THROW(reflect::Codec<Color>::Set(c, Json::parse("[1, 1e39, 0, 1]"), ctx), std::invalid_argument);
    // 3e38 is just below the float maximum of about 3.4e38, so it is stored.
    reflect::Codec<float>::Set(f, Json::parse("3e38"), ctx);
    EXPECT_FLOAT_EQ(f, 3e38f);
}

}  // namespace
