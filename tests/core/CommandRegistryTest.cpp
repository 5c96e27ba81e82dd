// The command registry: commands found by any of their names, in the order
// added, and a name taken twice refused so that no command hides another.
#include "core/CommandRegistry.h"

#include <gtest/gtest.h>

namespace {

ConsoleCommand Named(std::vector<std::wstring> names)
{
    return {std::move(names), [](const CommandWords&, const LineSink&) {}, {}, L"summary", {}};
}

TEST(CommandRegistry, FindsByEveryNameInTheOrderAdded)
{
    CommandRegistry registry;
    ASSERT_TRUE(registry.Add(Named({L"quit", L"exit"})));
    ASSERT_TRUE(registry.Add(Named({L"echo"})));
    EXPECT_EQ(registry.Find(L"exit"), &registry.All()[0]);
    EXPECT_EQ(registry.Find(L"echo"), &registry.All()[1]);
    EXPECT_EQ(registry.Find(L"Echo"), nullptr) << "names keep their case";
    EXPECT_EQ(registry.Find(L""), nullptr);
}

TEST(CommandRegistry, ATakenOrEmptyNameIsRefusedWhole)
{
    CommandRegistry registry;
    ASSERT_TRUE(registry.Add(Named({L"quit", L"exit"})));
    EXPECT_FALSE(registry.Add(Named({L"leave", L"exit"})));
    EXPECT_FALSE(registry.Add(Named({L""})));
    EXPECT_EQ(registry.All().size(), 1u);
    EXPECT_EQ(registry.Find(L"leave"), nullptr) << "nothing of a refused command is added";
}

} // namespace
