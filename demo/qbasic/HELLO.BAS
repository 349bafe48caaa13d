CLS
PRINT "Hello from the Vorlash demo board"
FOR I = 1 TO 3
    PRINT "Line"; I
NEXT I
END
