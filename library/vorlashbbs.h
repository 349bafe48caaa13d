/* vorlashbbs: the Vorlash BASIC interpreter as a library in the client's process.
 *
 * A client creates an object of the class "Project1.Class1" (or by its class
 * identifier {EAD3CFC8-2C77-4F74-841C-89F3A5225520}) and runs command texts with
 * vorlash_callproc on a channel name of its choosing, reading the reply. Every object
 * of a process shares one interpreter: one program store, one variable table, one
 * console. The first create shows the library's console and tool windows; they live on
 * the thread that created the first object until the client's application quits.
 *
 * Threads: every call must come from the thread that made the first object; a call from
 * any other thread fails with VORLASH_E_THREAD and changes nothing. Before the first
 * create no thread owns the library: vorlash_release and vorlash_callproc fail with
 * VORLASH_E_ARGUMENT (there is no object yet) and vorlash_pump has nothing to run.
 *
 * Texts are 8-bit byte strings (vorlash_bytes). The library owns their buffers, as an
 * automation string's owner does: make one with vorlash_bytes_set, free it with
 * vorlash_bytes_free; a zeroed struct is an empty string. vorlash_callproc may replace
 * the buffer of `text` and `out` (freeing the old one), so never hand it a buffer that
 * was not made by vorlash_bytes_set or by the library.
 *
 * Qt: when the client has no QApplication the first create makes one (on the
 * "offscreen" platform when there is no display) and the client should call
 * vorlash_pump now and then so the console's timers run. A client with its own
 * QApplication needs no pump; a client whose application object cannot show widgets
 * (a QCoreApplication) gets VORLASH_E_NO_WIDGETS. The client's locale is left as it was.
 */
#ifndef VORLASHBBS_H
#define VORLASHBBS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VORLASH_API __attribute__((visibility("default")))
#else
#define VORLASH_API
#endif

enum {
  VORLASH_OK = 0,
  VORLASH_E_ARGUMENT = -1,   /* a null pointer, or a text that is not a byte string */
  VORLASH_E_CLASS = -2,      /* no such class */
  VORLASH_E_DATA = -3,       /* no data folder, or it is not a folder */
  VORLASH_E_THREAD = -4,     /* called from a thread other than the creating one */
  VORLASH_E_NO_WIDGETS = -5, /* the client's application object cannot show windows */
  VORLASH_E_QUIT = -6,       /* the client's application has quit: the windows are gone */
  VORLASH_E_FAILED = -7,     /* a statement failed; see vorlash_last_error */
  VORLASH_E_MEMORY = -8
};

/* The environment variable naming the data folder when vorlash_set_data_folder was
 * not called. */
#define VORLASH_DATA_ENV "VORLASH_DATA"

typedef struct vorlash_object vorlash_object;

/* A byte string owned by the library. data[size] is always a 0 byte (convenient for
 * printing), but the string may hold 0 bytes of its own: use size. */
typedef struct vorlash_bytes {
  char* data;
  size_t size;
} vorlash_bytes;

/* Replaces b's contents by a copy of size bytes at data (data may be null when size
 * is 0); the old buffer is freed. */
VORLASH_API int vorlash_bytes_set(vorlash_bytes* b, const char* data, size_t size);
/* Frees b's buffer and leaves an empty string. */
VORLASH_API void vorlash_bytes_free(vorlash_bytes* b);

/* Names the data folder (programs, bridge files, logs). Only before the first create;
 * later calls fail with VORLASH_E_DATA unless they name the folder already in use. */
VORLASH_API int vorlash_set_data_folder(const char* path);

/* Creates an object of the named class; null on failure (see vorlash_last_error). The
 * first create in a process starts the library's windows and heartbeat. */
VORLASH_API vorlash_object* vorlash_create(const char* class_name);

/* Releases an object. Closes nothing: the windows and the interpreter stay. */
VORLASH_API int vorlash_release(vorlash_object* obj);

/* Runs text on the channel node and sets out to the reply: the values of the text's
 * last PRINT or "?" followed by CR LF, or empty when none ran.
 *   node  in:  the channel name ("PROMPT", "VBTERM", "NODE2" ...); left unchanged.
 *   text  in:  the command text; out: what the interpreter left of it (empty after a
 *              call; also after a failed one: the interpreter takes the whole text
 *              before it runs the first statement).
 *   out   out: the reply, replacing what it held; left unchanged on failure.
 * Returns VORLASH_OK, or VORLASH_E_FAILED when a statement failed (the statements
 * before it keep their effects; vorlash_last_error names the statement and why). */
VORLASH_API int vorlash_callproc(vorlash_object* obj, vorlash_bytes* node, vorlash_bytes* text,
                                 vorlash_bytes* out);

/* Lets the library's windows and timers run for about ms milliseconds (0: only the
 * events pending now). For clients without a Qt event loop of their own. */
VORLASH_API int vorlash_pump(int ms);

/* The text of the calling thread's last error; "" when its last call succeeded. The
 * pointer stays valid until that thread's next call into the library. */
VORLASH_API const char* vorlash_last_error(void);

#ifdef __cplusplus
}
#endif

#endif
