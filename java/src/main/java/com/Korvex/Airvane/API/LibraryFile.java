package com.Korvex.Airvane.API;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * What a shared library file is, read from its headers without loading it: a Windows DLL (PE) or an ELF
 * library, its machine and bitness, and the names it exports. The self-check reads the service library so,
 * since a 64-bit JVM cannot load the 32-bit one that the service host needs (and should not run a file
 * only to look at it).
 */
final class LibraryFile {
    /** "PE" or "ELF". */
    final String format;
    /** e.g. "x86", "x86_64", "aarch64", or "machine 0x1c4" for one this class does not name. */
    final String machine;
    /** 32 or 64. */
    final int bits;
    /** The names of its exported functions (PE) or defined dynamic symbols (ELF), in file order. */
    final List<String> exports;

    private LibraryFile(String format, String machine, int bits, List<String> exports) {
        this.format = format;
        this.machine = machine;
        this.bits = bits;
        this.exports = Collections.unmodifiableList(exports);
    }

    /** Reads {@code file}; throws when it is neither a PE nor an ELF file, or its headers do not hold. */
    static LibraryFile read(Path file) throws IOException {
        byte[] bytes = Files.readAllBytes(file);
        ByteBuffer data = ByteBuffer.wrap(bytes).order(ByteOrder.LITTLE_ENDIAN);
        try {
            if (bytes.length >= 64 && bytes[0] == 'M' && bytes[1] == 'Z') {
                return readPe(data);
            }
            if (bytes.length >= 52 && bytes[0] == 0x7f && bytes[1] == 'E' && bytes[2] == 'L' && bytes[3] == 'F') {
                return readElf(data);
            }
        } catch (IndexOutOfBoundsException | IllegalArgumentException e) {
            throw new IOException(file + ": its headers point past its end (a damaged or cut file)");
        }
        throw new IOException(file + " is not a library (neither a Windows DLL nor an ELF file)");
    }

    private static LibraryFile readPe(ByteBuffer data) throws IOException {
        int pe = data.getInt(0x3c);
        if (data.getInt(pe) != 0x00004550) {  // "PE\0\0"
            throw new IOException("an MZ file without a PE header");
        }
        int coff = pe + 4;
        int machineCode = data.getShort(coff) & 0xffff;
        int sections = data.getShort(coff + 2) & 0xffff;
        int optionalSize = data.getShort(coff + 16) & 0xffff;
        int optional = coff + 20;
        int magic = data.getShort(optional) & 0xffff;
        int bits;
        int directories;
        if (magic == 0x10b) {
            bits = 32;
            directories = optional + 96;
        } else if (magic == 0x20b) {
            bits = 64;
            directories = optional + 112;
        } else {
            throw new IOException(String.format("unknown PE optional header 0x%x", magic));
        }
        String machine = machineCode == 0x14c ? "x86" : machineCode == 0x8664 ? "x86_64"
                : machineCode == 0xaa64 ? "aarch64" : String.format("machine 0x%x", machineCode);
        List<String> exports = new ArrayList<>();
        int exportRva = data.getInt(directories);
        if (exportRva != 0 && directories + 8 <= optional + optionalSize) {
            int table = optional + optionalSize;
            int directory = fileOffset(data, table, sections, exportRva);
            int names = data.getInt(directory + 24);
            int nameTable = fileOffset(data, table, sections, data.getInt(directory + 32));
            for (int i = 0; i < names; i++) {
                exports.add(text(data, fileOffset(data, table, sections, data.getInt(nameTable + 4 * i))));
            }
        }
        return new LibraryFile("PE", machine, bits, exports);
    }

    /** The file offset of a relative virtual address, through the section table. */
    private static int fileOffset(ByteBuffer data, int table, int sections, int rva) throws IOException {
        for (int i = 0; i < sections; i++) {
            int section = table + 40 * i;
            int virtualSize = data.getInt(section + 8);
            int address = data.getInt(section + 12);
            int rawSize = data.getInt(section + 16);
            int raw = data.getInt(section + 20);
            if (rva >= address && rva < address + Math.max(virtualSize, rawSize)) {
                return raw + (rva - address);
            }
        }
        throw new IOException(String.format("address 0x%x lies in no section", rva));
    }

    private static LibraryFile readElf(ByteBuffer data) throws IOException {
        int elfClass = data.get(4);
        if (data.get(5) == 2) {
            data.order(ByteOrder.BIG_ENDIAN);
        }
        boolean wide = elfClass == 2;
        if (!wide && elfClass != 1) {
            throw new IOException("unknown ELF class " + elfClass);
        }
        int machineCode = data.getShort(18) & 0xffff;
        String machine = machineCode == 3 ? "x86" : machineCode == 62 ? "x86_64" : machineCode == 183 ? "aarch64"
                : "machine " + machineCode;
        long headers = wide ? data.getLong(0x28) : data.getInt(0x20) & 0xffffffffL;
        int headerSize = data.getShort(wide ? 0x3a : 0x2e) & 0xffff;
        int count = data.getShort(wide ? 0x3c : 0x30) & 0xffff;
        List<String> exports = new ArrayList<>();
        for (int i = 0; i < count; i++) {
            int header = Math.toIntExact(headers + (long) headerSize * i);
            if (data.getInt(header + 4) != 11) {  // SHT_DYNSYM
                continue;
            }
            long offset = wide ? data.getLong(header + 24) : data.getInt(header + 16) & 0xffffffffL;
            long size = wide ? data.getLong(header + 32) : data.getInt(header + 20) & 0xffffffffL;
            int link = data.getInt(header + (wide ? 40 : 24));
            long entrySize = wide ? data.getLong(header + 56) : data.getInt(header + 36) & 0xffffffffL;
            int strings = Math.toIntExact(headers + (long) headerSize * link);
            long stringsOffset = wide ? data.getLong(strings + 24) : data.getInt(strings + 16) & 0xffffffffL;
            for (long symbol = offset + entrySize; symbol + entrySize <= offset + size; symbol += entrySize) {
                int at = Math.toIntExact(symbol);
                int name = data.getInt(at);
                int info = data.get(at + (wide ? 4 : 12)) & 0xff;
                int sectionIndex = data.getShort(at + (wide ? 6 : 14)) & 0xffff;
                int binding = info >> 4;
                if (sectionIndex != 0 && (binding == 1 || binding == 2) && (info & 0xf) == 2) {  // FUNC
                    exports.add(text(data, Math.toIntExact(stringsOffset + name)));
                }
            }
        }
        return new LibraryFile("ELF", machine, wide ? 64 : 32, exports);
    }

    private static String text(ByteBuffer data, int offset) {
        int end = offset;
        while (data.get(end) != 0) {
            end++;
        }
        byte[] name = new byte[end - offset];
        for (int i = 0; i < name.length; i++) {
            name[i] = data.get(offset + i);
        }
        return new String(name, StandardCharsets.ISO_8859_1);
    }
}
