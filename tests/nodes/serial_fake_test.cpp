// A stand-in serial control for the window tests until the termios one is joined in:
// it keeps the members as set, refuses what a real port refuses, and "opens" a port
// whose device (COMn=DEVICE in comports.ini) exists.
#include <filesystem>
#include <fstream>

#include "serial.h"

namespace vor {

// State behind each control. The setters only change these fields and touch no device. port stays
// within 1 to 99 and handshaking within 0 to 3, because a refused value is never stored.
struct SerialControl::Impl {
  std::filesystem::path root;
  int port = 1;
  std::string settings = "9600,n,8,1";
  bool open = false;
  int handshaking = 0;
  bool dtr = true;
  int inputLen = 0, rThreshold = 0, sThreshold = 0;
  char parityReplace = '?';
  std::string sent;
};

SerialControl::SerialControl(std::filesystem::path dataRoot, QObject* parent)
    : QObject(parent), d_(std::make_unique<Impl>()) {
  d_->root = std::move(dataRoot);
}
// Defaulted here, below Impl's definition, because destroying the owned Impl needs the complete
// type.
SerialControl::~SerialControl() = default;

int SerialControl::CommPort() const { return d_->port; }
bool SerialControl::SetCommPort(int port, std::string& error) {
  // The comma expression fills error first and then yields false, as in the other setters that
  // refuse. An open port is checked before the range, so port 0 on an open control gets this
  // message.
  if (d_->open) return error = "Operation valid only when the port is closed", false;
  if (port < 1 || port > 99) return error = "Invalid port number", false;
  d_->port = port;
  return true;
}
const std::string& SerialControl::Settings() const { return d_->settings; }
bool SerialControl::SetSettings(const std::string& s, std::string& error) {
  static const char* bauds[] = {"110", "300", "600", "1200", "2400", "4800", "9600", "14400",
                                "19200", "38400", "57600", "115200"};
  // Cuts at the first three commas: "9600,n,8,1" has them at 4, 6 and 8. All three positions must
  // be tested, since a find from npos + 1 starts again at 0: with a single comma, c2 is npos but
  // c3 finds that comma again.
  size_t c1 = s.find(','), c2 = s.find(',', c1 + 1), c3 = s.find(',', c2 + 1);
  bool ok = c1 != std::string::npos && c2 != std::string::npos && c3 != std::string::npos;
  if (ok) {
    std::string baud = s.substr(0, c1), parity = s.substr(c1 + 1, c2 - c1 - 1),
                data = s.substr(c2 + 1, c3 - c2 - 1), stop = s.substr(c3 + 1);
    // The parity must be one character, so "ne" is refused although n is listed. A fourth comma
    // stays in the last part and fails there: "9600,n,8,1,x" gives stop "1,x".
    ok = std::find(std::begin(bauds), std::end(bauds), baud) != std::end(bauds) &&
         parity.size() == 1 && std::string("nNoOeEmMsS").find(parity[0]) != std::string::npos &&
         (data == "7" || data == "8") && (stop == "1" || stop == "2");
  }
  if (!ok) return error = "Invalid property value", false;
  // Kept as typed, letter case included; a refused text leaves the former settings in place.
  d_->settings = s;
  return true;
}
bool SerialControl::PortOpen() const { return d_->open; }
bool SerialControl::SetPortOpen(bool open, std::string& error) {
  // The device is looked for only when going from closed to open, so closing, or opening again,
  // succeeds without it. A failure leaves the port closed.
  if (open && !d_->open && !std::filesystem::exists(DevicePath(d_->port)))
    return error = "Port not found: " + DevicePath(d_->port), false;
  d_->open = open;
  return true;
}
bool SerialControl::Output(const std::string& text, std::string& error) {
  if (!d_->open) return error = "Port is closed", false;
  // Texts are joined in call order; a refused call has returned before this and adds nothing.
  d_->sent += text;
  return true;
}
// Nothing is ever received, whatever InputLen holds.
std::string SerialControl::Input() { return {}; }
int SerialControl::InputLen() const { return d_->inputLen; }
void SerialControl::SetInputLen(int n) { d_->inputLen = n; }
int SerialControl::RThreshold() const { return d_->rThreshold; }
void SerialControl::SetRThreshold(int n) { d_->rThreshold = n; }
int SerialControl::SThreshold() const { return d_->sThreshold; }
void SerialControl::SetSThreshold(int n) { d_->sThreshold = n; }
int SerialControl::OutBufferCount() const { return 0; }
int SerialControl::OutBufferSize() const { return 512; }
int SerialControl::InBufferSize() const { return 1024; }
char SerialControl::ParityReplace() const { return d_->parityReplace; }
void SerialControl::SetParityReplace(char c) { d_->parityReplace = c; }
bool SerialControl::DTREnable() const { return d_->dtr; }
// Without the comma the result would be the value just stored, and switching DTR off would look
// like a failure.
bool SerialControl::SetDTREnable(bool on, std::string&) { return d_->dtr = on, true; }
int SerialControl::Handshaking() const { return d_->handshaking; }
bool SerialControl::SetHandshaking(int mode, std::string& error) {
  if (mode < 0 || mode > 3) return error = "Invalid property value", false;
  d_->handshaking = mode;
  return true;
}
bool SerialControl::CDHolding() const { return false; }
bool SerialControl::CTSHolding() const { return false; }
bool SerialControl::DSRHolding() const { return false; }
int SerialControl::CommEvent() const { return 0; }

// Reads comports.ini afresh at each call, so a changed file counts at once. The first matching
// line wins; a file that cannot be read ends the loop immediately and leaves the fallback.
std::string SerialControl::DevicePath(int port) const {
  std::ifstream in(d_->root / "comports.ini");
  // The "=" belongs to the key so that COM1 does not match a line for COM10.
  std::string line, key = "COM" + std::to_string(port) + "=";
  while (std::getline(in, line)) {
    // getline leaves the CR of a CRLF line, which would otherwise end up in the device path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(key)) return line.substr(key.size());
  }
  // COM numbers start at 1 and ttyS numbers at 0: COM1 becomes /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace vor

// What moc makes of serial.h, kept here while no library builds serial.h.
/****************************************************************************
** Meta object code from reading C++ file 'serial.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'serial.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Each array has room for its closing null, 18 + 1, 6 + 1 and 0 + 1 bytes, so the names start at
// 0, 19 and 26.
struct qt_meta_stringdata_vor__SerialControl_t {
    uint offsetsAndSizes[6];
    char stringdata0[19];
    char stringdata1[7];
    char stringdata2[1];
};
// Yields an offset and a length. Offsets count from the start of the struct, so the table's own
// size is added: with a 4-byte uint that is 24, which puts "OnComm" at 43.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_vor__SerialControl_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_vor__SerialControl_t qt_meta_stringdata_vor__SerialControl = {
    {
        QT_MOC_LITERAL(0, 18),  // "vor::SerialControl"
        QT_MOC_LITERAL(19, 6),  // "OnComm"
        QT_MOC_LITERAL(26, 0)   // ""
    },
    "vor::SerialControl",
    "OnComm",
    ""
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The content block fills entries 0 to 13, so the signal's row starts at 14; the row takes six, so
// its parameters start at 20. Another method would shift these numbers.
Q_CONSTINIT static const uint qt_meta_data_vor__SerialControl[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       1,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       1,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    0,   20,    2, 0x06,    1 /* Public */,

 // signals: parameters
    QMetaType::Void,

       0        // eod
};

// The type list holds the class at 0 and OnComm's void return at 1, which is the metatype offset
// in the signal's row.
Q_CONSTINIT const QMetaObject vor::SerialControl::staticMetaObject = { {
    QMetaObject::SuperData::link<QObject::staticMetaObject>(),
    qt_meta_stringdata_vor__SerialControl.offsetsAndSizes,
    qt_meta_data_vor__SerialControl,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_vor__SerialControl_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<SerialControl, std::true_type>,
        // method 'OnComm'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

// Here _id counts from this class's own first method, not from QObject's.
void vor::SerialControl::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<SerialControl *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->OnComm(); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        // Looks a signal up by its member pointer: a match writes index 0, anything else leaves
        // the result untouched.
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (SerialControl::*)();
            if (_t _q_method = &SerialControl::OnComm; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
    (void)_a;
}

const QMetaObject *vor::SerialControl::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *vor::SerialControl::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // The name must be qualified: "SerialControl" alone does not match and goes on to QObject.
    if (!strcmp(_clname, qt_meta_stringdata_vor__SerialControl.stringdata0))
        return static_cast<void*>(this);
    return QObject::qt_metacast(_clname);
}

int vor::SerialControl::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // QObject takes its own ids first and returns the rest counted from this class; a negative
    // result means the call was already dealt with. An id of 0 then reaches OnComm and returns -1,
    // while 1 returns 0 for a derived class.
    _id = QObject::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // OnComm has no arguments, so there is no type to register and an empty QMetaType is the
        // answer.
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void vor::SerialControl::OnComm()
{
    // The null argument list fits a signal with no parameters and no result.
    QMetaObject::activate(this, &staticMetaObject, 0, nullptr);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
