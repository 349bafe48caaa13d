/* A plain C client of libvorlashbbs: runs the class's method as an automation client
 * would and checks the replies. Usage: vorlash-c-client DATA_FOLDER. Exit 0 when every
 * check passed. */
#include <stdio.h>
#include <string.h>

#include "vorlashbbs.h"

/* CHECK only counts a failure and goes on, so one run reports them all; main turns the count into
   the exit status. */
static int failures = 0;

/* The do/while wrapper makes the macro a single statement, and cond is evaluated once, so a
   library call written inside a CHECK runs exactly once. */
#define CHECK(cond, what)                                   \
  do {                                                      \
    if (!(cond)) {                                          \
      fprintf(stderr, "FAILED: %s (%s)\n", what, #cond);   \
      ++failures;                                           \
    }                                                       \
  } while (0)

/* Comparing sizes first keeps memcmp within the block, and the n == 0 test keeps it off a data
   pointer that may be null. */
static int equals(const vorlash_bytes* b, const char* expected) {
  size_t n = strlen(expected);
  return b->size == n && (n == 0 || memcmp(b->data, expected, n) == 0);
}

/* One call on channel node; returns the method's status. */
static int call(vorlash_object* obj, const char* node, const char* text, vorlash_bytes* out) {
  /* Both must start as NULL and 0: vorlash_bytes_set looks at data to decide whether to reuse or
     free an earlier block. */
  vorlash_bytes n = {NULL, 0}, t = {NULL, 0};
  int rc;
  vorlash_bytes_set(&n, node, strlen(node));
  vorlash_bytes_set(&t, text, strlen(text));
  rc = vorlash_callproc(obj, &n, &t, out);
  CHECK(equals(&n, node), "the channel name is left unchanged");
  /* Freeing leaves the library's error text alone, so after this function returns
     vorlash_last_error still speaks of vorlash_callproc. */
  vorlash_bytes_free(&n);
  vorlash_bytes_free(&t);
  return rc;
}

int main(int argc, char** argv) {
  vorlash_object *a, *b;
  /* One reply block serves the whole run: a call that succeeds replaces its contents, so the check
     after a failed call can look for the previous reply. */
  vorlash_bytes out = {NULL, 0};
  char path[4096];
  FILE* f;
  if (argc != 2) {
    fprintf(stderr, "usage: vorlash-c-client DATA_FOLDER\n");
    return 2;
  }

  /* Before any object exists, a call fails for its arguments, not for its thread. */
  CHECK(vorlash_release(NULL) == VORLASH_E_ARGUMENT, "release(NULL) before a create");
  CHECK(strstr(vorlash_last_error(), "null argument") != NULL, "release(NULL) says why");
  CHECK(vorlash_callproc(NULL, NULL, NULL, &out) == VORLASH_E_ARGUMENT,
        "callproc(NULL) before a create");
  CHECK(strstr(vorlash_last_error(), "null argument") != NULL, "callproc(NULL) says why");
  CHECK(vorlash_pump(0) == VORLASH_OK, "pump before a create has nothing to run");

  /* Passes only if the environment names no data folder either. The failed start leaves the
     library unstarted, which is why the folder can still be set next. */
  CHECK(vorlash_create("Project1.Class1") == NULL, "no data folder: create fails");
  CHECK(strstr(vorlash_last_error(), "data folder") != NULL, "the error names the data folder");
  CHECK(vorlash_set_data_folder(argv[1]) == VORLASH_OK, "data folder set");
  CHECK(vorlash_create("Project1.Class2") == NULL, "another class name is an error");
  CHECK(strstr(vorlash_last_error(), "Project1.Class2") != NULL, "the error names the class");

  a = vorlash_create("Project1.Class1");
  CHECK(a != NULL, "created by name");
  b = vorlash_create("{EAD3CFC8-2C77-4F74-841C-89F3A5225520}");
  CHECK(b != NULL, "created by class identifier");
  if (!a || !b) return 1;

  CHECK(call(a, "PROMPT", "LET A=5", &out) == VORLASH_OK, "LET runs");
  CHECK(equals(&out, ""), "LET gives no reply");
  CHECK(call(b, "PROMPT", "PRINT A", &out) == VORLASH_OK, "PRINT runs");
  CHECK(equals(&out, "5 \r\n"), "two objects share one interpreter");

  {
    /* Done without call(), which frees its text block before anyone could see that the library
       emptied it. */
    vorlash_bytes n = {NULL, 0}, t = {NULL, 0};
    vorlash_bytes_set(&n, "PROMPT", 6);
    vorlash_bytes_set(&t, "print a", 7);
    CHECK(vorlash_callproc(a, &n, &t, &out) == VORLASH_OK, "lower-case text runs");
    CHECK(equals(&out, "5 \r\n"), "lower-case text is read upper-cased");
    CHECK(t.size == 0 && t.data != NULL && t.data[0] == '\0', "the text is consumed");
    vorlash_bytes_free(&n);
    vorlash_bytes_free(&t);
  }

  CHECK(call(a, "PROMPT", "PRINT 1:PRINT 2", &out) == VORLASH_OK, "two prints");
  CHECK(equals(&out, "2 \r\n"), "only the last print is the reply");

  /* LET C=7 runs, PRINT 40000 fails and LET D=8 is never reached, so the PRINT C D below shows 7
     for C and the bare name for D, which has no value. */
  CHECK(call(a, "PROMPT", "LET C=7:PRINT 40000:LET D=8", &out) == VORLASH_E_FAILED,
        "a number out of range fails the call");
  CHECK(vorlash_last_error()[0] != '\0', "a failed call has an error text");
  CHECK(equals(&out, "2 \r\n"), "a failed call leaves out as it was");
  CHECK(call(a, "PROMPT", "PRINT C D", &out) == VORLASH_OK, "statements before the failure");
  CHECK(equals(&out, "7 D \r\n"), "the statements before the failure keep their effects");

  CHECK(call(a, "PROMPT", "", &out) == VORLASH_OK, "empty text");
  CHECK(equals(&out, ""), "an empty text gives an empty reply");

  CHECK(call(a, "PROMPT", "BBS@OPEN", &out) == VORLASH_OK, "a protocol line runs");
  CHECK(equals(&out, ""), "a protocol line does nothing");

  /* The library's onEndProgram does nothing, so BYE does not end this process; pumping for 50 ms
     gives anything still queued a chance to run before the next call. */
  CHECK(call(a, "PROMPT", "BYE", &out) == VORLASH_OK, "BYE");
  CHECK(vorlash_pump(50) == VORLASH_OK, "events run after BYE");
  CHECK(call(b, "PROMPT", "PRINT A", &out) == VORLASH_OK, "a call after BYE");
  CHECK(equals(&out, "5 \r\n"), "the process and the interpreter go on after BYE");

  CHECK(call(a, "PROMPT", "10 PRINT 1", &out) == VORLASH_OK, "a program line is stored");
  /* The serial line goes first because the console's SAVE creates the same file. The data folder
     must not already hold basic/CSAVE.COB, or the check for its absence fails. */
  CHECK(call(a, "NODE3", "SAVE CSAVE", &out) == VORLASH_OK, "SAVE on a serial line");
  snprintf(path, sizeof path, "%s/basic/CSAVE.COB", argv[1]);
  f = fopen(path, "rb");
  CHECK(f == NULL, "a serial line's SAVE writes no file");
  if (f) fclose(f);
  CHECK(call(a, "PROMPT", "SAVE CSAVE", &out) == VORLASH_OK, "SAVE on the console");
  f = fopen(path, "rb");
  CHECK(f != NULL, "the console's SAVE writes the program file");
  if (f) fclose(f);
  /* NEW's box: without a screen nobody could answer it; the call returns. */
  CHECK(call(a, "PROMPT", "NEW", &out) == VORLASH_OK, "NEW");
  CHECK(call(a, "PROMPT", "PRINT 6", &out) == VORLASH_OK && equals(&out, "6 \r\n"),
        "the calls after NEW are answered");

  CHECK(vorlash_release(NULL) == VORLASH_E_ARGUMENT, "release(NULL) after a create");
  CHECK(vorlash_callproc(NULL, NULL, NULL, &out) == VORLASH_E_ARGUMENT,
        "callproc(NULL) after a create");
  CHECK(vorlash_release(a) == VORLASH_OK, "release");
  /* The object is looked up among the live ones before the other arguments are checked, so the
     NULLs here are not what makes the call fail. */
  CHECK(vorlash_callproc(a, NULL, NULL, &out) == VORLASH_E_ARGUMENT, "a released object");
  CHECK(call(b, "PROMPT", "PRINT A", &out) == VORLASH_OK, "release closes nothing");
  CHECK(equals(&out, "5 \r\n"), "the interpreter outlives a released object");
  vorlash_release(b);
  vorlash_bytes_free(&out);

  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  else printf("all checks passed\n");
  return failures ? 1 : 0;
}
