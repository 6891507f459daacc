// Names kept letter for letter where C++ or a neighbouring name gets in the way: a field named
// after a keyword, two fields that differ only in case, misspelt labels, and enumeration
// members shared between enumerations.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/tars/TarsStruct.h"
#include "protocol/commerce/Goods.h"
#include "protocol/commerce/MallOrders.h"
#include "protocol/content/Articles.h"
#include "protocol/shared/User.h"
#include "protocol/social/Friends.h"
#include "tests/protocol/test_util.h"

namespace {

TEST(Names, AKeywordFieldKeepsItsLabelAndJsonName) {
    tamsel::Article article;
    auto relation = std::make_shared<tamsel::UserBase>();
    article.friend_(relation);
    EXPECT_EQ(article.friend_(), relation);
    const auto json = nlohmann::json::parse(tamsel::tars::ToJson(article));
    EXPECT_TRUE(json.at("friend").is_object());
    EXPECT_NE(tamsel::tars::DisplayText(article).find("\tfriend: {\n"), std::string::npos);
}

TEST(Names, FieldsThatDifferOnlyInCaseStayApart) {
    const auto record = testutil::FromJson("AddBanListReq", R"({"tId":{"uid":7},"tid":42})");
    const std::string text = tamsel::tars::DisplayText(*record);
    EXPECT_NE(text.find("\ttId: {\n"), std::string::npos);
    EXPECT_NE(text.find("\ttid: 42\n"), std::string::npos);
    const auto json = nlohmann::json::parse(tamsel::tars::ToJson(*record));
    EXPECT_EQ(json.at("tId").at("uid"), 7);
    EXPECT_EQ(json.at("tid"), 42);
}

TEST(Names, MisspeltFieldNamesAreTheLabels) {
    const std::string text = tamsel::tars::DisplayText(*testutil::New("ListSkuPackageByCategoryReq"));
    EXPECT_NE(text.find("\tpacakgeType: 0\n"), std::string::npos);
}

TEST(Names, EnumerationsShareMemberNamesWithTheirOwnValues) {
    EXPECT_EQ(tamsel::ECashoutState::NONE, 0);
    EXPECT_EQ(tamsel::EFriendRelation::NONE, 4);
    EXPECT_EQ(tamsel::ECashoutState::DISABLE, 10);
    EXPECT_EQ(tamsel::EGoodsSpuState::DISABLE, 0);
    EXPECT_STREQ(tamsel::ECashoutState::Name(10), "DISABLE");
    EXPECT_STREQ(tamsel::EFriendRelation::Name(4), "NONE");
    EXPECT_EQ(tamsel::EGoodsCategory::Name(0), nullptr);  // a new GoodsSpu's category names no member
}

}  // namespace
