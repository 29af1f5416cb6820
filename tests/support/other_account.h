// other_account.h - the accounts of a shared machine, for tests of whose a
// saved file stays: the player it belongs to, a group of players that
// shares it, another member of that group and a stranger to it. None needs
// an entry in the password file; the kernel knows them by number.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct Account {
    uid_t uid;
    gid_t gid;                   // its own group
    std::vector<gid_t> groups;   // the others it belongs to
};

const gid_t PlayersGroup = 4242;
const Account ThePlayer{4001, 4001, {PlayersGroup}};
const Account AnotherPlayer{4002, 4002, {PlayersGroup}};
const Account AStranger{4003, 4003, {}};

// Runs body in a child process that has become the account (root may do
// so); the child's exit status: body's answer, or 125 when the account
// could not be taken, or -1 when the child did not end by itself.
inline int RunAs(const Account& who, const std::function<int()>& body) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (setgroups(who.groups.size(), who.groups.data()) != 0 || setgid(who.gid) != 0 || setuid(who.uid) != 0)
            _exit(125);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Gives a folder and everything below it (links themselves, not what they
// name) to the account, as a folder it set up for itself; false when one
// could not be given.
inline bool GiveTree(const std::string& folder, const Account& who) {
    if (chown(folder.c_str(), who.uid, who.gid) != 0) return false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (lchown(e.path().c_str(), who.uid, who.gid) != 0) return false;
    return true;
}
