#pragma once

// The user "nobody", as whom tests run by root meet permissions as a user
// does. Root's supplementary groups (group 0 under sudo) go first: nobody
// who kept them would still pass the group bits of root's files.

#include <algorithm>
#include <grp.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace Nobody {
constexpr uid_t User = 65534;
constexpr gid_t Group = 65534;
}  // namespace Nobody

// Makes this process nobody for good (for a child of root); false when
// the system refuses a step.
inline bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(Nobody::Group) == 0 && ::setuid(Nobody::User) == 0;
}

// Acts as nobody (effective user and group, no supplementary groups) while
// it lives, so that permissions stop this process as they stop a user;
// root again after, with root's groups.
class ActingAsNobody
{
public:
    ActingAsNobody()
    {
        const int count = ::getgroups(0, nullptr);
        m_groups.resize(size_t(std::max(count, 0)));
        m_acting = count >= 0 && ::getgroups(count, m_groups.data()) == count && ::setgroups(0, nullptr) == 0
            && ::setegid(Nobody::Group) == 0 && ::seteuid(Nobody::User) == 0;
    }
    ~ActingAsNobody()
    {
        (void)!::seteuid(0);
        (void)!::setegid(0);
        (void)!::setgroups(m_groups.size(), m_groups.data());
    }
    ActingAsNobody(const ActingAsNobody&) = delete;
    ActingAsNobody& operator=(const ActingAsNobody&) = delete;

    bool acting() const { return m_acting; }

private:
    std::vector<gid_t> m_groups;  // root's supplementary groups
    bool m_acting = false;
};
