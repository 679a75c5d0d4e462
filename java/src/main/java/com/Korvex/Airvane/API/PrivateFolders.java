package com.Korvex.Airvane.API;

import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.AclEntry;
import java.nio.file.attribute.AclEntryFlag;
import java.nio.file.attribute.AclEntryPermission;
import java.nio.file.attribute.AclEntryType;
import java.nio.file.attribute.AclFileAttributeView;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFileAttributeView;
import java.nio.file.attribute.PosixFileAttributes;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import java.nio.file.attribute.UserPrincipalLookupService;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.EnumSet;
import java.util.List;
import java.util.Set;

/**
 * Folders that belong to the user running this JVM and that nobody else can write: the only kind in
 * which a library that was checked is still the library that gets loaded.
 *
 * <p>POSIX: the owner is this user and neither group nor others may write. Windows (ACLs): the owner is
 * this user and no allowing entry gives another principal than this user, SYSTEM or the Administrators
 * the right to add, change or delete files or to change the folder's owner or ACL. Folders made here get
 * exactly that (POSIX mode 0700; on Windows an ACL with one entry, for this user).
 */
final class PrivateFolders {
    /** A folder that others could write, or that is someone else's. */
    static final class NotPrivateException extends IOException {
        private static final long serialVersionUID = 1L;

        NotPrivateException(String message) {
            super(message);
        }
    }

    /** Rights on a folder or file that let their holder put other code there. */
    private static final Set<AclEntryPermission> WRITING = Collections.unmodifiableSet(EnumSet.of(
            AclEntryPermission.WRITE_DATA, AclEntryPermission.APPEND_DATA, AclEntryPermission.ADD_FILE,
            AclEntryPermission.ADD_SUBDIRECTORY, AclEntryPermission.DELETE_CHILD, AclEntryPermission.DELETE,
            AclEntryPermission.WRITE_ACL, AclEntryPermission.WRITE_OWNER));

    private final UserPrincipal user;
    /** Principals besides the user whose write access a Windows folder may grant (they may do anything). */
    private final List<UserPrincipal> trusted;

    PrivateFolders(UserPrincipal user, List<UserPrincipal> trusted) {
        this.user = user;
        this.trusted = trusted;
    }

    /**
     * This JVM's user: the owner of a file it makes (which is right even where the process runs under an
     * identity without a name), else the user that {@code user.name} names.
     */
    static PrivateFolders ofThisUser() throws IOException {
        UserPrincipal user;
        Path probe = null;
        try {
            probe = Files.createTempFile("lumapij-", ".owner");
            user = Files.getOwner(probe);
        } catch (IOException | UnsupportedOperationException noTemporaryFile) {
            user = FileSystems.getDefault().getUserPrincipalLookupService()
                    .lookupPrincipalByName(System.getProperty("user.name", ""));
        } finally {
            if (probe != null) {
                Files.deleteIfExists(probe);
            }
        }
        List<UserPrincipal> trusted = new ArrayList<>();
        UserPrincipalLookupService lookup = FileSystems.getDefault().getUserPrincipalLookupService();
        if (FileSystems.getDefault().supportedFileAttributeViews().contains("acl")) {
            for (String name : Arrays.asList("NT AUTHORITY\\SYSTEM", "BUILTIN\\Administrators")) {
                try {
                    trusted.add(lookup.lookupPrincipalByName(name));
                } catch (IOException | UnsupportedOperationException e) {
                    // A system that names them otherwise: only the user may write, stricter, never looser.
                }
            }
        }
        return new PrivateFolders(user, trusted);
    }

    /**
     * Makes {@code folder} and every missing folder on the way to it, each private to this user, and
     * checks that {@code folder} is private (whether it was made now or found). Returns its real path.
     * A link is followed only where the user named the folder ({@code followLink}); a link that the
     * library meets in a folder of its own is refused.
     *
     * @throws NotPrivateException when a folder on the way that was made here, or {@code folder} itself,
     *         is not private
     */
    Path make(Path folder, boolean followLink) throws IOException {
        Path absolute = folder.toAbsolutePath().normalize();
        List<Path> missing = new ArrayList<>();
        for (Path at = absolute; at != null && !Files.exists(at, LinkOption.NOFOLLOW_LINKS); at = at.getParent()) {
            missing.add(0, at);
        }
        for (Path created : missing) {
            try {
                Files.createDirectory(created, ownerOnly(created.getParent()));
            } catch (FileAlreadyExistsException raced) {
                // Made by someone else meanwhile: checked below like any folder found.
            }
            check(created);
        }
        Path real = followLink ? absolute.toRealPath() : absolute;
        check(real);
        return real;
    }

    /** Whether a file in a private folder is this user's and nobody else's to write. */
    boolean isPrivateFile(Path file) throws IOException {
        return problem(file) == null;
    }

    private void check(Path folder) throws IOException {
        if (Files.isSymbolicLink(folder)) {
            throw new NotPrivateException("the cache folder " + folder + " is a link, which another user may turn");
        }
        if (!Files.isDirectory(folder, LinkOption.NOFOLLOW_LINKS)) {
            throw new IOException(folder + " is not a folder");
        }
        String problem = problem(folder);
        if (problem != null) {
            throw new NotPrivateException("the cache folder " + folder + " is not private to " + user.getName() + ": "
                    + problem + "; another user could put a library of their own there");
        }
    }

    /** What makes {@code path} writable by another than this user, or null when nothing does. */
    private String problem(Path path) throws IOException {
        PosixFileAttributeView posix = Files.getFileAttributeView(path, PosixFileAttributeView.class,
                LinkOption.NOFOLLOW_LINKS);
        if (posix != null) {
            PosixFileAttributes attributes = posix.readAttributes();
            if (!attributes.owner().equals(user)) {
                return "it belongs to " + attributes.owner().getName();
            }
            Set<PosixFilePermission> permissions = attributes.permissions();
            if (permissions.contains(PosixFilePermission.GROUP_WRITE)
                    || permissions.contains(PosixFilePermission.OTHERS_WRITE)) {
                return "others may write it (" + PosixFilePermissions.toString(permissions) + ")";
            }
            return null;
        }
        AclFileAttributeView acl = Files.getFileAttributeView(path, AclFileAttributeView.class,
                LinkOption.NOFOLLOW_LINKS);
        if (acl == null) {
            return "its owner and permissions cannot be read on this file system";
        }
        return aclProblem(acl.getOwner(), acl.getAcl());
    }

    /** What in an owner and ACL lets another than this user write, or null when nothing does. */
    String aclProblem(UserPrincipal owner, List<AclEntry> entries) {
        if (!owner.equals(user)) {
            return "it belongs to " + owner.getName();
        }
        for (AclEntry entry : entries) {
            if (entry.type() != AclEntryType.ALLOW || entry.principal().equals(user)
                    || trusted.contains(entry.principal())
                    || entry.flags().contains(AclEntryFlag.INHERIT_ONLY)) {
                continue;
            }
            for (AclEntryPermission right : entry.permissions()) {
                if (WRITING.contains(right)) {
                    return entry.principal().getName() + " may write it (" + right + ")";
                }
            }
        }
        return null;
    }

    /** The attribute that makes a new folder this user's alone, in the form its file system takes. */
    private FileAttribute<?>[] ownerOnly(Path parent) {
        if (parent != null && Files.getFileAttributeView(parent, PosixFileAttributeView.class) != null) {
            return new FileAttribute<?>[] {PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------"))};
        }
        if (parent != null && Files.getFileAttributeView(parent, AclFileAttributeView.class) != null) {
            AclEntry entry = AclEntry.newBuilder().setType(AclEntryType.ALLOW).setPrincipal(user)
                    .setPermissions(EnumSet.allOf(AclEntryPermission.class))
                    .setFlags(AclEntryFlag.FILE_INHERIT, AclEntryFlag.DIRECTORY_INHERIT).build();
            List<AclEntry> entries = Collections.singletonList(entry);
            return new FileAttribute<?>[] {new FileAttribute<List<AclEntry>>() {
                @Override
                public String name() {
                    return "acl:acl";
                }

                @Override
                public List<AclEntry> value() {
                    return entries;
                }
            }};
        }
        return new FileAttribute<?>[0];
    }
}
