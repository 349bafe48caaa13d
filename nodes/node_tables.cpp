// Logic of the serial nodes.
