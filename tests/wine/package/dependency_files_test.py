# The notices find the outside headers in the compiler's dependency files: their paths, as GCC
# writes them, must come out whole, in a work tree whose path holds a space too.
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "cmake"))
from third_party_notices import dependencies  # noqa: E402

# (what the case shows, the file as GCC -MD writes it, the paths it lists)
CASES = [
    ("a line that goes on",
     "src/a.cpp.obj: \\\n /usr/include/b.h \\\n /usr/include/c.h\n",
     ["/usr/include/b.h", "/usr/include/c.h"]),
    ("a space in a folder and in a name",
     "src/a.cpp.obj: /tmp/with\\ space/build/x/fast_float/a\\ b.h /usr/include/c.h\n",
     ["/tmp/with space/build/x/fast_float/a b.h", "/usr/include/c.h"]),
    ("a '#' and a '$'",
     "src/a.cpp.obj: /tmp/we\\#ird$$dir/b.h\n",
     ["/tmp/we#ird$dir/b.h"]),
    ("a target whose path holds a space, and the empty rules of -MP",
     "/tmp/with space/a.o: /tmp/with\\ space/b.h\n/tmp/with\\ space/b.h:\n",
     ["/tmp/with space/b.h"]),
]


class DependencyFiles(unittest.TestCase):
    def test_paths_come_out_whole(self):
        for what, text, paths in CASES:
            with self.subTest(what):
                self.assertEqual(dependencies(text), paths)


if __name__ == "__main__":
    unittest.main()
