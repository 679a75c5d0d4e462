package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import java.nio.file.attribute.AclEntry;
import java.nio.file.attribute.AclEntryFlag;
import java.nio.file.attribute.AclEntryPermission;
import java.nio.file.attribute.AclEntryType;
import java.nio.file.attribute.UserPrincipal;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.EnumSet;
import java.util.List;
import java.util.Set;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * The rule for Windows folders (owner and ACL), which this machine's file systems do not have: the ACLs
 * of the folders a Windows user meets, as entries, and whether the cache may use them.
 */
class PrivateFoldersAclTest {
    private static UserPrincipal principal(String name) {
        return new UserPrincipal() {
            @Override
            public String getName() {
                return name;
            }

            @Override
            public boolean equals(Object other) {
                return other instanceof UserPrincipal && ((UserPrincipal) other).getName().equals(name);
            }

            @Override
            public int hashCode() {
                return name.hashCode();
            }
        };
    }

    private static final UserPrincipal USER = principal("PC\\dispatcher");
    private static final PrivateFolders RULE = new PrivateFolders(USER,
            Arrays.asList(principal("NT AUTHORITY\\SYSTEM"), principal("BUILTIN\\Administrators")));

    private static Set<AclEntryPermission> rights(String names) {
        Set<AclEntryPermission> rights = EnumSet.noneOf(AclEntryPermission.class);
        if (names.equals("ALL")) {
            return EnumSet.allOf(AclEntryPermission.class);
        }
        for (String name : names.split("\\+")) {
            rights.add(AclEntryPermission.valueOf(name));
        }
        return rights;
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        // what | owner | entries (principal:type:rights[:flag], separated by ';') | the problem, none: usable
        "a folder of LOCALAPPDATA                  | PC\\dispatcher | PC\\dispatcher:ALLOW:ALL; NT AUTHORITY\\SYSTEM:ALLOW:ALL; BUILTIN\\Administrators:ALLOW:ALL |",
        "the folder the library makes              | PC\\dispatcher | PC\\dispatcher:ALLOW:ALL |",
        "Users may read                            | PC\\dispatcher | PC\\dispatcher:ALLOW:ALL; BUILTIN\\Users:ALLOW:READ_DATA+READ_ATTRIBUTES+EXECUTE |",
        "a ProgramData folder: Users may add folders | PC\\dispatcher | PC\\dispatcher:ALLOW:ALL; BUILTIN\\Users:ALLOW:READ_DATA+APPEND_DATA | BUILTIN\\Users may write it (APPEND_DATA)",
        "Everyone may write data                   | PC\\dispatcher | PC\\dispatcher:ALLOW:ALL; Everyone:ALLOW:WRITE_DATA | Everyone may write it (WRITE_DATA)",
        "another user may change the ACL           | PC\\dispatcher | PC\\dispatcher:ALLOW:ALL; PC\\other:ALLOW:WRITE_ACL | PC\\other may write it (WRITE_ACL)",
        "another user may take ownership           | PC\\dispatcher | PC\\dispatcher:ALLOW:ALL; PC\\other:ALLOW:WRITE_OWNER | PC\\other may write it (WRITE_OWNER)",
        "another user may delete its files         | PC\\dispatcher | PC\\dispatcher:ALLOW:ALL; PC\\other:ALLOW:DELETE_CHILD | PC\\other may write it (DELETE_CHILD)",
        "a denial is no write access               | PC\\dispatcher | PC\\dispatcher:ALLOW:ALL; Everyone:DENY:ALL |",
        "an entry only for what is inside          | PC\\dispatcher | PC\\dispatcher:ALLOW:ALL; CREATOR OWNER:ALLOW:ALL:INHERIT_ONLY |",
        "another user's folder                     | PC\\other      | PC\\dispatcher:ALLOW:ALL | it belongs to PC\\other",
    })
    void folders(String what, String owner, String entries, String problem) {
        List<AclEntry> acl = new ArrayList<>();
        for (String text : entries.split(";")) {
            String[] parts = text.trim().split(":");
            AclEntry.Builder entry = AclEntry.newBuilder().setPrincipal(principal(parts[0]))
                    .setType(AclEntryType.valueOf(parts[1])).setPermissions(rights(parts[2]));
            if (parts.length > 3) {
                entry.setFlags(AclEntryFlag.valueOf(parts[3]));
            }
            acl.add(entry.build());
        }
        String found = RULE.aclProblem(principal(owner), acl);
        if (problem == null) {
            assertNull(found, what);
        } else {
            assertEquals(problem, found, what);
        }
        assertEquals(entries.split(";").length, acl.size(), "the table's entries were read");
    }
}
